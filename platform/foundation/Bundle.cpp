#include "platform/foundation/Bundle.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QMutexLocker>

namespace platform::foundation {

namespace {

const QString lprojSuffix = QStringLiteral(".lproj");

QMutex &languagesMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList &chosenLanguages()
{
    static QStringList languages;
    return languages;
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// The checkout a program was built from, when the program still lies in its build folder: the
// build folder holds a file naming it (see platform/CMakeLists.txt). An installed program has no
// such file above it, so it never reads the tree it was built from, nor carries its path.
QString checkoutOfBuildFolder(const QString &executable)
{
    QDir folder(executable);
    do {
        QFile named(folder.filePath(QStringLiteral(QUORVANTA_CHECKOUT_FILE)));
        if (named.open(QIODevice::ReadOnly))
            return QString::fromUtf8(named.readAll()).trimmed();
    } while (folder.cdUp());
    return {};
}

QString findResourceFolder(const QString &relative)
{
    const QString executable = executableFolder();
    QStringList candidates{executable + QLatin1Char('/') + relative, executable + QStringLiteral("/../") + relative};
#ifdef QUORVANTA_INSTALLED_DATA
    candidates.append(executable + QLatin1Char('/') + QStringLiteral(QUORVANTA_INSTALLED_DATA) + QLatin1Char('/') + relative);
#endif
    if (const QString checkout = checkoutOfBuildFolder(executable); !checkout.isEmpty())
        candidates.append(checkout + QLatin1Char('/') + relative);
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isDir())
            return QDir(candidate).canonicalPath();
    }
    Log::warning(QStringLiteral("no resource folder \"%1\" beside %2").arg(relative, executable));
    return QDir::cleanPath(candidates.constFirst());
}

// "de-CH" → de-CH, de_CH, de; "zh-Hans-TW" → zh-Hans-TW, zh_Hans_TW, zh-Hans, zh_Hans, zh.
QStringList languageCandidates(const QString &language)
{
    QStringList candidates;
    QStringList parts = QString(language).replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'), Qt::SkipEmptyParts);
    while (!parts.isEmpty()) {
        candidates.append(parts.join(QLatin1Char('-')));
        if (parts.size() > 1)
            candidates.append(parts.join(QLatin1Char('_')));
        parts.removeLast();
    }
    return candidates;
}

QString fileName(const QString &name, const QString &type)
{
    if (type.isEmpty())
        return name;
    return type.startsWith(QLatin1Char('.')) ? name + type : name + QLatin1Char('.') + type;
}

QString joined(const QStringList &parts)
{
    QStringList nonEmpty;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            nonEmpty.append(part);
    }
    return nonEmpty.join(QLatin1Char('/'));
}

}  // namespace

Bundle::Bundle(const QString &path) : m_path(QDir::cleanPath(path)) {}

Bundle &Bundle::main()
{
    static Bundle bundle(findResourceFolder(QStringLiteral("resources")));
    return bundle;
}

Bundle &Bundle::framework()
{
    static Bundle bundle(findResourceFolder(QStringLiteral("Tessarine/resources")));
    return bundle;
}

QStringList Bundle::preferredLanguages()
{
    QMutexLocker locker(&languagesMutex());
    if (!chosenLanguages().isEmpty())
        return chosenLanguages();
    return QLocale::system().uiLanguages();
}

void Bundle::setPreferredLanguages(const QStringList &languages)
{
    QMutexLocker locker(&languagesMutex());
    chosenLanguages() = languages;
}

bool Bundle::exists() const { return QFileInfo(m_path).isDir(); }

QStringList Bundle::localizations() const
{
    const QDateTime modified = QFileInfo(m_path).lastModified();
    QMutexLocker locker(&m_mutex);
    if (m_localizations && m_localizations->folderModified == modified)
        return m_localizations->names;
    QStringList names;
    const QStringList folders = QDir(m_path).entryList({QStringLiteral("*") + lprojSuffix}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders)
        names.append(folder.chopped(lprojSuffix.size()));
    constexpr qint64 unsettledMilliseconds = 2000;
    if (modified.isValid() && modified.msecsTo(QDateTime::currentDateTime()) > unsettledMilliseconds)
        m_localizations = ListedLocalizations{modified, names};
    else
        m_localizations.reset();
    return names;
}

QStringList Bundle::searchLocalizations() const
{
    const QStringList available = localizations();
    QStringList order;
    const auto add = [&](const QString &candidate) {
        for (const QString &name : available) {
            if (name.compare(candidate, Qt::CaseInsensitive) == 0 && !order.contains(name))
                order.append(name);
        }
    };
    for (const QString &language : preferredLanguages()) {
        for (const QString &candidate : languageCandidates(language))
            add(candidate);
    }
    add(QStringLiteral("Base"));
    add(QStringLiteral("en"));
    return order;
}

std::optional<QString> Bundle::insideBundle(const QString &relativePath) const
{
    // Names may come from saved data: keep every lookup inside the bundle.
    const QString cleaned = QDir::cleanPath(relativePath);
    if (cleaned.isEmpty() || QDir::isAbsolutePath(cleaned) || cleaned == QLatin1String("..")
        || cleaned.startsWith(QLatin1String("../"))) {
        Log::warning(QStringLiteral("resource \"%1\" is outside the bundle %2").arg(relativePath, m_path));
        return std::nullopt;
    }
    return m_path + QLatin1Char('/') + cleaned;
}

std::optional<QString> Bundle::pathForResource(const QString &name, const QString &type, const QString &subfolder) const
{
    const QString file = fileName(name, type);
    for (const QString &folder : searchFolders()) {
        const auto path = insideBundle(joined({folder, subfolder, file}));
        if (path && QFileInfo::exists(*path))
            return path;
    }
    return std::nullopt;
}

QStringList Bundle::pathsForResources(const QString &type, const QString &subfolder) const
{
    const QString pattern = type.isEmpty() ? QStringLiteral("*") : fileName(QStringLiteral("*"), type);
    QMap<QString, QString> pathByName;  // sorted by name
    const auto collect = [&](const QString &relativeFolder) {
        const auto folder = insideBundle(relativeFolder.isEmpty() ? QStringLiteral(".") : relativeFolder);
        if (!folder)
            return;
        const QStringList names = QDir(*folder).entryList({pattern}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (!pathByName.contains(name))
                pathByName.insert(name, QDir::cleanPath(*folder + QLatin1Char('/') + name));
        }
    };
    for (const QString &folder : searchFolders())
        collect(joined({folder, subfolder}));
    return pathByName.values();
}

QStringList Bundle::searchFolders() const
{
    QStringList folders;
    for (const QString &localization : searchLocalizations())
        folders.append(localization + lprojSuffix);
    folders.append(QString());  // the top folder
    return folders;
}

const StringsTable *Bundle::table(const QString &folder, const QString &name) const
{
    const QString key = folder + QLatin1Char('/') + name;
    QMutexLocker locker(&m_mutex);
    auto found = m_tables.find(key);
    if (found == m_tables.end()) {
        std::optional<StringsTable> loaded;
        const auto path = insideBundle(joined({folder, name + QStringLiteral(".strings")}));
        if (path && QFileInfo::exists(*path)) {
            QString error;
            loaded = StringsTable::fromFile(*path, &error);
            if (!loaded)
                Log::warning(QStringLiteral("string table skipped: ") + error);
        }
        found = m_tables.insert(key, loaded);
    }
    return found->has_value() ? &found->value() : nullptr;
}

std::optional<QString> Bundle::localizedText(const QString &key, const QString &tableName) const
{
    for (const QString &folder : searchFolders()) {
        if (const StringsTable *strings = table(folder, tableName)) {
            if (auto text = strings->value(key))
                return text;
        }
    }
    return std::nullopt;
}

QString Bundle::localizedString(const QString &key, const QString &value, const QString &table) const
{
    const auto text = localizedText(key, table.isEmpty() ? QStringLiteral("Localizable") : table);
    return text ? *text : (value.isEmpty() ? key : value);
}

QVariantMap Bundle::infoDictionary() const
{
    QMutexLocker locker(&m_mutex);
    if (!m_infoDictionary) {
        m_infoDictionary = QVariantMap();
        const QString path = m_path + QStringLiteral("/Info.plist");
        if (QFileInfo::exists(path)) {
            QString error;
            const auto value = PropertyList::readFile(path, &error);
            if (!value)
                Log::warning(QStringLiteral("information dictionary skipped: ") + error);
            else if (value->typeId() != QMetaType::QVariantMap)
                Log::warning(QStringLiteral("information dictionary skipped: %1 is not a dictionary").arg(path));
            else
                m_infoDictionary = value->toMap();
        }
    }
    return *m_infoDictionary;
}

QVariant Bundle::objectForInfoDictionaryKey(const QString &key) const
{
    const auto text = localizedText(key, QStringLiteral("InfoPlist"));
    return text ? QVariant(*text) : infoDictionary().value(key);
}

QString Bundle::bundleIdentifier() const
{
    return infoDictionary().value(QStringLiteral("CFBundleIdentifier")).toString();
}

}  // namespace platform::foundation
