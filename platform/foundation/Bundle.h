#pragma once

#include "platform/foundation/StringsTable.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform::foundation {

// A folder of resources with localised copies in "<language>.lproj" subfolders, string tables
// "<language>.lproj/<Table>.strings" and an "Info.plist" information dictionary.
//
// Localised lookups search the bundle's language folders in this order: each preferred
// language that the bundle has ("de-CH" tries de-CH, de_CH, then de), then "Base", then
// "en", and last the bundle's top folder. A name that would leave the bundle ("..", an
// absolute path) finds nothing. A broken string table or information dictionary is logged
// once and skipped, so lookups fall back instead of failing.
class Bundle {
public:
    explicit Bundle(const QString &path);
    Bundle(const Bundle &) = delete;
    Bundle &operator=(const Bundle &) = delete;

    // The program's resources: <exe dir>/resources, <exe dir>/../resources, the installed
    // <exe dir>/../share/quorvanta/resources, then, for programs in the build folder only, the
    // source tree's resources/ (development runs and tests).
    static Bundle &main();
    // The framework's resources, found the same way under "Tessarine/resources".
    static Bundle &framework();

    // The user's languages, most wanted first (the system's unless set).
    static QStringList preferredLanguages();
    // Replaces the system's list; an empty list restores it.
    static void setPreferredLanguages(const QStringList &languages);

    QString path() const { return m_path; }
    bool exists() const;

    // Names of the language folders, without ".lproj", sorted.
    QStringList localizations() const;
    // The language folders lookups search, in order (see the class comment).
    QStringList searchLocalizations() const;

    // "<subfolder>/<name>.<type>" (type may be empty, with or without its dot), localised
    // copies first.
    std::optional<QString> pathForResource(const QString &name, const QString &type = QString(),
                                           const QString &subfolder = QString()) const;
    // Every resource of the type in the subfolder (files and folders, hidden ones left out),
    // a localised copy replacing the top-level one of the same name; sorted by name.
    QStringList pathsForResources(const QString &type, const QString &subfolder = QString()) const;

    // The text for key in "<table>.strings" (default "Localizable"); when no table has the
    // key: value when given, else the key.
    QString localizedString(const QString &key, const QString &value = QString(),
                            const QString &table = QString()) const;

    QVariantMap infoDictionary() const;
    // The localised value from "InfoPlist.strings" when there is one, else the dictionary's.
    QVariant objectForInfoDictionaryKey(const QString &key) const;
    QString bundleIdentifier() const;

private:
    // The language folders ("de.lproj", …) in search order, then "" for the top folder.
    QStringList searchFolders() const;
    const StringsTable *table(const QString &folder, const QString &name) const;
    std::optional<QString> localizedText(const QString &key, const QString &tableName) const;
    std::optional<QString> insideBundle(const QString &relativePath) const;

    QString m_path;
    mutable QMutex m_mutex;
    // The language folders as last listed, with the top folder's modification time then: adding
    // or removing a folder changes that time, so one stat replaces a folder scan per lookup. A
    // folder changed in the last seconds is listed afresh, since times are only as fine as the
    // file system's clock and a change within the same tick would go unseen.
    struct ListedLocalizations {
        QDateTime folderModified;
        QStringList names;
    };
    mutable std::optional<ListedLocalizations> m_localizations;
    mutable QHash<QString, std::optional<StringsTable>> m_tables;
    mutable std::optional<QVariantMap> m_infoDictionary;
};

}  // namespace platform::foundation
