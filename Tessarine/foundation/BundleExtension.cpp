#include "Tessarine/foundation/BundleExtension.h"

#include "Tessarine/foundation/CGImageExtension.h"
#include "Tessarine/foundation/FileManagerExtension.h"
#include "Tessarine/foundation/LocalizedText.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

using platform::foundation::ArchiveDecoder;
using platform::foundation::Bundle;
using platform::foundation::PrivateTemporaryDirectory;

Q_DECLARE_METATYPE(const platform::foundation::Bundle *)

namespace Tessarine {

namespace {

const QString appNameKey = QStringLiteral("AppName");
const QString appSpecificTable = QStringLiteral("AppSpecific");

std::optional<QString> textEntry(const Bundle &bundle, const QString &key)
{
    const QVariant value = bundle.infoDictionary().value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// The entry of the localised information dictionary (the "InfoPlist" table) only.
std::optional<QString> localizedEntry(const Bundle &bundle, const QString &key)
{
    const QString notFound = localizationNotFound();
    const QString value = bundle.localizedString(key, notFound, QStringLiteral("InfoPlist"));
    if (value == notFound)
        return std::nullopt;
    return value;
}

}  // namespace

QString localizedAppName(const Bundle &mainBundle)
{
    const LocalizationChain chain(mainBundle);
    for (const QString &key : {QStringLiteral("CFBundleDisplayName"), QStringLiteral("CFBundleName")}) {
        if (const auto name = localizedEntry(mainBundle, key))
            return *name;
    }
    if (const auto name = chain.localizedIfExists(appNameKey, mainBundle, appSpecificTable))
        return *name;
    for (const QString &key : {QStringLiteral("CFBundleDisplayName"), QStringLiteral("CFBundleName")}) {
        if (const auto name = textEntry(mainBundle, key))
            return chain.localized(*name, mainBundle);
    }
    return chain.localizedIfExists(appNameKey, mainBundle).value_or(appNameKey);
}

QString localizedAppName()
{
    static const QString name = localizedAppName(Bundle::main());
    return name;
}

QString appName(const Bundle &mainBundle)
{
    if (const auto name = textEntry(mainBundle, QStringLiteral("CFBundleName")))
        return *name;
    return LocalizationChain(mainBundle).localizedIfExists(appNameKey, mainBundle, appSpecificTable).value_or(appNameKey);
}

QString appName()
{
    static const QString name = appName(Bundle::main());
    return name;
}

QString applicationSupportFolder()
{
    static const QString folder = [] {
        QString parent = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (parent.isEmpty())
            parent = processTemporaryDirectory();
        const QString path = parent + QLatin1Char('/') + appName();
        QDir().mkpath(path);  // a failure shows when the folder is used
        return path;
    }();
    return folder;
}

std::optional<QString> bundleVersion(const Bundle &mainBundle)
{
    return textEntry(mainBundle, QStringLiteral("CFBundleShortVersionString"));
}

std::optional<QString> buildNumber(const Bundle &mainBundle)
{
    return textEntry(mainBundle, QStringLiteral("CFBundleVersion"));
}

qint64 buildNoInt(qint64 alternative, const Bundle &mainBundle)
{
    const std::optional<QString> text = buildNumber(mainBundle);
    if (!text)
        return alternative;
    bool ok = false;
    const qint64 number = text->toLongLong(&ok, 10);
    return ok ? number : alternative;
}

QString osVersion()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (Kernel ") + QSysInfo::kernelVersion() + QLatin1Char(')');
}

std::optional<QString> urlForImageResource(const Bundle &bundle, const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    QStringList extensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("tiff"), QStringLiteral("gif")};
    if (isHeicSupported())
        extensions.prepend(QStringLiteral("heic"));
    for (const QString &extension : extensions) {
        if (const auto path = bundle.pathForResource(*name, extension))
            return path;
    }
    return std::nullopt;
}

QStringList urlsForResourceSuffix(const Bundle &bundle, const QString &suffix, const QString &extension)
{
    QStringList found;
    for (const QString &path : bundle.pathsForResources(extension)) {
        if (QFileInfo(path).completeBaseName().endsWith(suffix))
            found.append(path);
    }
    return found;
}

QString tempDirectoryURL(const std::optional<QString> &path)
{
    const QString folder = processTemporaryDirectory();
    QString destination;
    do
        destination = folder + QLatin1Char('/') + randomHexTag();
    while (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink());
    if (path) {
        try {
            linkOrCopyItem(*path, destination);
        } catch (const FileError &) {
            // The caller finds nothing at the path; tempBundle() then gives none.
        }
    } else {
        PrivateTemporaryDirectory::makePrivateFolder(destination);
    }
    return destination;
}

std::unique_ptr<Bundle> tempBundle(const std::optional<QString> &path)
{
    const QString folder = tempDirectoryURL(path);
    if (!QFileInfo(folder).isDir())
        return nullptr;
    return std::make_unique<Bundle>(folder);
}

QString bundleUserInfoKey()
{
    return QStringLiteral("Bundle");
}

ArchiveDecoder propertyListDecoder(const QVariant &value, const Bundle &bundle)
{
    return ArchiveDecoder::fromValue(value, {{bundleUserInfoKey(), QVariant::fromValue(&bundle)}});
}

const Bundle *bundle(const ArchiveDecoder &decoder)
{
    const QVariant value = decoder.userInfo().value(bundleUserInfoKey());
    if (!value.canConvert<const Bundle *>() || value.metaType() != QMetaType::fromType<const Bundle *>())
        return nullptr;
    return value.value<const Bundle *>();
}

}  // namespace Tessarine
