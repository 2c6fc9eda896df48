#include "Tessarine/foundation/VXCloudDefaults.h"

#include "platform/foundation/DefaultsController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/UserDefaults.h"

#include <atomic>
#include <mutex>

using platform::foundation::DefaultsController;
using platform::foundation::Log;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;
using platform::foundation::UserDefaults;

namespace Tessarine {

namespace {

const QString usesCloudDefaultsKey = QStringLiteral("UsesCloudDefaults");
const QString allDefaultsKey = QStringLiteral("AllDefaults");

std::atomic<bool> anyCreated{false};

std::optional<QString> &groupName()
{
    static std::optional<QString> name;
    return name;
}

}  // namespace

std::optional<QString> VXCloudDefaults::groupContainerName()
{
    return groupName();
}

void VXCloudDefaults::setGroupContainerName(const std::optional<QString> &name)
{
    if (anyCreated && name != groupName())
        Log::warning(QStringLiteral("Groups Container Name must be set before Cloud Defaults are initialized"));
    groupName() = name;
}

VXCloudDefaults &VXCloudDefaults::shared()
{
    static VXCloudDefaults *defaults = [] {
        UserDefaults::standard().registerDefaults({{usesCloudDefaultsKey, true}});
        return new VXCloudDefaults();
    }();
    return *defaults;
}

VXCloudDefaults::VXCloudDefaults(CloudKeyValueStore *cloudStorage) : m_cloudStorage(cloudStorage)
{
    anyCreated = true;
    const std::optional<QString> group = groupName();
    if (group && !group->isEmpty())
        m_suite = std::make_unique<UserDefaults>(*group);
    m_userDefaults = m_suite ? m_suite.get() : &UserDefaults::standard();
    m_isCloudDefaults = UserDefaults::standard().boolForKey(usesCloudDefaultsKey);
    m_userDefaulsController = std::make_unique<DefaultsController>(*m_userDefaults);
    m_defaults = m_userDefaults->dictionaryForKey(allDefaultsKey);
    if (m_cloudStorage) {
        NotificationCenter::defaultCenter().addObserver(
            CloudKeyValueStore::didChangeExternallyNotification(), m_cloudStorage->notificationObject(),
            [this](const Notification &notification) { cloudKeysDidChange(notification); }, this);
    }
}

VXCloudDefaults::~VXCloudDefaults() = default;

bool VXCloudDefaults::readsCloud(const QString &key) const
{
    return isCloudDefaults() && m_cloudStorage && m_cloudStorage->object(key).isValid();
}

bool VXCloudDefaults::wasSetup() const
{
    return UserDefaults::standard().objectForKey(usesCloudDefaultsKey).isValid();
}

bool VXCloudDefaults::hasCloudKey(const QString &key) const
{
    return m_cloudStorage && m_cloudStorage->object(key).isValid();
}

bool VXCloudDefaults::boolForKey(const QString &key) const
{
    return readsCloud(key) ? m_cloudStorage->boolValue(key) : m_userDefaults->boolForKey(key);
}

qint64 VXCloudDefaults::intForKey(const QString &key) const
{
    return readsCloud(key) ? m_cloudStorage->longLongValue(key) : m_userDefaults->integerForKey(key);
}

double VXCloudDefaults::doubleForKey(const QString &key) const
{
    return readsCloud(key) ? m_cloudStorage->doubleValue(key) : m_userDefaults->doubleForKey(key);
}

std::optional<QString> VXCloudDefaults::stringForKey(const QString &key) const
{
    const QVariant value = readsCloud(key) ? m_cloudStorage->object(key) : m_userDefaults->objectForKey(key);
    if (value.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return value.toString();
}

std::optional<QDateTime> VXCloudDefaults::dateForKey(const QString &key) const
{
    const QVariant value = readsCloud(key) ? m_cloudStorage->object(key) : m_userDefaults->objectForKey(key);
    if (value.metaType() != QMetaType::fromType<QDateTime>())
        return std::nullopt;
    return value.toDateTime();
}

QVariant VXCloudDefaults::objectForKey(const QString &key) const
{
    return readsCloud(key) ? m_cloudStorage->object(key) : m_userDefaults->objectForKey(key);
}

QVariantList VXCloudDefaults::arrayOfType(const QString &key, QMetaType type) const
{
    const auto allOfType = [type](const QVariant &value) {
        if (value.metaType() != QMetaType::fromType<QVariantList>())
            return false;
        const QVariantList list = value.toList();
        return std::all_of(list.begin(), list.end(), [type](const QVariant &element) { return element.metaType() == type; });
    };
    if (isCloudDefaults() && m_cloudStorage) {
        const QVariant cloud = m_cloudStorage->object(key);
        if (allOfType(cloud))
            return cloud.toList();
    }
    const QVariant local = m_userDefaults->objectForKey(key);
    return allOfType(local) ? local.toList() : QVariantList();
}

void VXCloudDefaults::setObject(const QVariant &value, const QString &key)
{
    m_userDefaults->setObject(value, key);
    if (m_cloudStorage)
        m_cloudStorage->setObject(value, key);
}

void VXCloudDefaults::removeObject(const QString &key)
{
    m_userDefaults->removeObject(key);
    if (m_cloudStorage)
        m_cloudStorage->setObject(QVariant(), key);
}

void VXCloudDefaults::copyToCloud()
{
    if (!m_cloudStorage)
        return;
    const QVariantMap values = m_userDefaults->dictionaryRepresentation();
    for (auto entry = values.begin(); entry != values.end(); ++entry)
        m_cloudStorage->setObject(entry.value(), entry.key());
}

void VXCloudDefaults::copyFromCloud()
{
    if (!m_cloudStorage)
        return;
    const QVariantMap values = m_cloudStorage->dictionaryRepresentation();
    for (auto entry = values.begin(); entry != values.end(); ++entry)
        m_userDefaults->setObject(entry.value(), entry.key());
}

void VXCloudDefaults::registerDefaults(const QVariantMap &defaults)
{
    for (auto entry = defaults.begin(); entry != defaults.end(); ++entry)
        m_defaults.insert(entry.key(), entry.value());
    m_userDefaults->setObject(m_defaults, allDefaultsKey);
    m_userDefaults->registerDefaults(defaults);
}

void VXCloudDefaults::cloudKeysDidChange(const Notification &notification)
{
    if (!m_cloudStorage)
        return;
    const QVariant keys = notification.userInfo().value(CloudKeyValueStore::changedKeysKey());
    if (keys.metaType() != QMetaType::fromType<QStringList>())
        return;
    for (const QString &key : keys.toStringList())
        m_userDefaults->setObject(m_cloudStorage->object(key), key);
}

}  // namespace Tessarine
