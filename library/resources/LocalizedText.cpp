/*
 * Finds the text for a key by trying a series of sources until one has a usable translation.
 * Bundles are asked through their own lookup, while "en" folders are read directly as string
 * tables and kept in memory. Two states last for the whole process: the tables read so far and the
 * English folder adopted as the last resort. The public functions with fewer arguments feed into
 * the one that walks the chain, which ends by returning the key.
 */
#include "library/resources/LocalizedText.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/StringsTable.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace QVXExtension {

using platform::foundation::Bundle;
using platform::foundation::StringsTable;

namespace {

// Handed to the bundle as the default answer, so a missing key and a translation of "#" come back
// alike and both count as missing.
const QString notFoundMarker = QStringLiteral("#");
const QString defaultTable = QStringLiteral("Localizable");

// A localisation folder taken as a bundle of its own: its tables lie at its top,
// "<folder>/<table>.strings". Read once per file; a broken table is logged and skipped.
std::optional<QString> lookupInLocalizationFolder(const QString &folder, const QString &key, const QString &table)
{
    static QMutex mutex;
    static QHash<QString, std::optional<StringsTable>> tables;
    const QString path = folder + QLatin1Char('/') + (table.isEmpty() ? defaultTable : table) + QStringLiteral(".strings");
    // The lock is held while a table is read, so two threads asking for the same file cannot both
    // load it.
    QMutexLocker locker(&mutex);
    auto found = tables.find(path);
    if (found == tables.end()) {
        std::optional<StringsTable> loaded;
        if (QFileInfo::exists(path)) {
            QString error;
            loaded = StringsTable::fromFile(path, &error);
            if (!loaded)
                platform::foundation::Log::warning(QStringLiteral("string table skipped: ") + error);
        }
        // A missing or broken table is stored as an empty entry. It is therefore not read or
        // logged again, and a file that appears later is not noticed.
        found = tables.insert(path, loaded);
    }
    if (!found->has_value())
        return std::nullopt;
    const auto text = found->value().value(key);
    if (!text || *text == notFoundMarker)
        return std::nullopt;
    return text;
}

// Where one step of the chain looks: a bundle, or a bundle's "en" folder.
struct Source {
    // Used only while localizationFolder is empty; null then stands for the main bundle.
    const Bundle *bundle = nullptr;
    QString localizationFolder;

    std::optional<QString> lookup(const QString &key, const QString &table) const
    {
        if (!localizationFolder.isEmpty())
            return lookupInLocalizationFolder(localizationFolder, key, table);
        return localizedOrNilForBundle(key, bundle, table);
    }

    // The table, then the default table.
    std::optional<QString> lookupWithFallback(const QString &key, const QString &table) const
    {
        if (auto text = lookup(key, table))
            return text;
        // An empty table already meant the default one, so a second lookup would only repeat the
        // first.
        if (!table.isEmpty())
            return lookup(key, QString());
        return std::nullopt;
    }
};

// The bundle's "en" localisation; the main bundle when it has none.
Source englishOf(const Bundle &bundle)
{
    if (const auto folder = bundle.pathForResource(QStringLiteral("en"), QStringLiteral("lproj")))
        return Source{nullptr, *folder};
    return Source{&Bundle::main(), QString()};
}

std::optional<QString> &englishTableCache()
{
    static std::optional<QString> folder;
    return folder;
}

}  // namespace

QString localized(const QString &key)
{
    return localizedForTable(key, QString());
}

QString localizedForTable(const QString &key, const QString &table)
{
    return localizedForBundle(key, &Bundle::main(), table);
}

QString localizedForBundle(const QString &key, const Bundle *bundle, const QString &table)
{
    const Bundle &mainBundle = Bundle::main();
    const Bundle &searched = bundle ? *bundle : mainBundle;
    if (auto text = Source{&searched, QString()}.lookupWithFallback(key, table))
        return *text;
    // Compared by address, so a null bundle and an explicit pointer to the main bundle both skip
    // these steps, which would otherwise repeat the search just made.
    if (&searched != &mainBundle) {
        if (auto text = Source{&mainBundle, QString()}.lookupWithFallback(key, table))
            return *text;
        if (auto text = englishOf(searched).lookupWithFallback(key, table))
            return *text;
    }
    std::optional<QString> &cache = englishTableCache();
    // The first searched bundle with an "en" folder fills the cache for good; bundles without one
    // leave it open for a later lookup. If bundle A filled it, a key missing from bundle B, the
    // main bundle and B's English is still looked for in A's English.
    if (!cache) {
        const Source english = englishOf(searched);
        if (!english.localizationFolder.isEmpty())
            cache = english.localizationFolder;
    }
    const Source english = cache ? Source{nullptr, *cache} : Source{&mainBundle, QString()};
    if (auto text = english.lookupWithFallback(key, table))
        return *text;
    return key;
}

std::optional<QString> localizedOrNilForBundle(const QString &key, const Bundle *bundle, const QString &table)
{
    const Bundle &searched = bundle ? *bundle : Bundle::main();
    // An empty translation is not the marker, so it is returned as a found text and ends the
    // chain.
    const QString text = searched.localizedString(key, notFoundMarker, table);
    if (text == notFoundMarker)
        return std::nullopt;
    return text;
}

}  // namespace QVXExtension
