/*
 * Creates presets, either new or from a stored dictionary, and turns them back into dictionaries.
 * Both ways end in the private constructor, with an id that is taken from the shared counter or
 * that raises it. Id and domain are fixed from then on, while name, details, image name and values
 * can be replaced. Only replacing the values posts a notification; the other setters are silent.
 */
#include "Tessarine/expressions/VXPreset.h"

#include "Tessarine/expressions/PropertyListText.h"
#include "Tessarine/foundation/CGImageExtension.h"
#include "Tessarine/foundation/LocalizedText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <limits>

namespace Tessarine {

using platform::foundation::UserDefaults;

namespace {

const QString kPresetKey = QStringLiteral("Preset");
const QString kDetailsKey = QStringLiteral("Details");
const QString kImageKey = QStringLiteral("Image");

UserDefaults& counterDefaults()
{
    // The initializer runs once, so the starting value is registered before the first read or
    // write of the counter.
    static UserDefaults& defaults = [] () -> UserDefaults& {
        UserDefaults::standard().registerDefaults({{VXPreset::maxPresetIdDefaultsKey, qint64(100000)}});
        return UserDefaults::standard();
    }();
    return defaults;
}

qint64 storedCounter()
{
    return counterDefaults().integerForKey(VXPreset::maxPresetIdDefaultsKey);
}

// The next id; at the largest id the counter stays there (ids need not be unique).
qint64 takeNextId()
{
    const qint64 current = storedCounter();
    const qint64 next = current < std::numeric_limits<qint64>::max() ? current + 1 : current;
    counterDefaults().setInteger(next, VXPreset::maxPresetIdDefaultsKey);
    return next;
}

void raiseCounter(qint64 id)
{
    // The counter never goes down: at 100005, reading id 100002 leaves it alone, while reading
    // 100010 makes the next new id 100011.
    counterDefaults().setInteger(std::max(storedCounter(), id), VXPreset::maxPresetIdDefaultsKey);
}

std::optional<qint64> integerEntry(const QVariantMap& dictionary, const QString& key)
{
    // A missing key gives an invalid variant and ends in the default case, as do texts and
    // floating-point numbers; fromDictionary then assigns a fresh id.
    const QVariant entry = dictionary.value(key);
    switch (entry.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return entry.toLongLong();
    case QMetaType::ULongLong:
        // An id beyond the signed range is clamped rather than wrapped to a negative one.
        return qint64(std::min<quint64>(entry.toULongLong(), quint64(std::numeric_limits<qint64>::max())));
    default:
        return std::nullopt;
    }
}

} // namespace

VXPreset::VXPreset(qint64 id, const QString& name, const std::optional<QString>& details, const QVariantMap& preset,
                   VXPresetDomain domain)
    : m_id(id), m_name(name), m_domain(domain), m_details(details), m_preset(preset)
{
}

VXPreset::VXPreset(const QString& name, const std::optional<QString>& details, const QVariantMap& preset,
                   VXPresetDomain domain)
    : VXPreset(takeNextId(), name, details, preset, domain)
{
}

std::shared_ptr<VXPreset> VXPreset::fromDictionary(const QVariantMap& dictionary, VXPresetDomain domain)
{
    const std::optional<QString> name = textEntry(dictionary, nameKey);
    const QVariant values = dictionary.value(kPresetKey);
    // Checked before any id is handled, so a rejected dictionary leaves the counter untouched.
    if (!name || values.typeId() != QMetaType::QVariantMap)
        return nullptr;
    qint64 id = 0;
    if (const std::optional<qint64> stored = integerEntry(dictionary, idKey)) {
        id = *stored;
        raiseCounter(id);
    } else {
        id = takeNextId();
    }
    std::shared_ptr<VXPreset> preset(new VXPreset(id, *name, textEntry(dictionary, kDetailsKey), values.toMap(), domain));
    // The constructor takes no image name, so it is set afterwards; without an entry it stays
    // empty and imageName() falls back to the name.
    preset->m_imageName = textEntry(dictionary, kImageKey);
    return preset;
}

QString VXPreset::title() const
{
    return presetTitle(m_domain, m_name);
}

std::optional<QString> VXPreset::details() const
{
    // A user preset without a text returns none here, so its name is never looked up among the
    // translations.
    if (m_details || m_domain == VXPresetDomain::user)
        return m_details;
    return localizedIfExists(m_name + QStringLiteral("Details"));
}

std::optional<QImage> VXPreset::image() const
{
    const QString name = imageName();
    if (std::optional<QImage> named = imageNamed(name))
        return named;
    return imageContentsOf(name);
}

void VXPreset::setPreset(const QVariantMap& preset)
{
    // Stored before posting, so that observers reading the preset find the new values.
    m_preset = preset;
    platform::foundation::NotificationCenter::defaultCenter().post(presetDidChangeNotification, this);
}

QVariantMap VXPreset::dictionary() const
{
    QVariantMap dictionary{{nameKey, m_name}, {kPresetKey, m_preset}, {idKey, m_id}};
    if (m_details)
        dictionary.insert(kDetailsKey, *m_details);
    if (m_imageName)
        dictionary.insert(kImageKey, *m_imageName);
    return dictionary;
}

} // namespace Tessarine
