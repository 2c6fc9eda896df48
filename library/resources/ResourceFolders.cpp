/*
 * Finds image files by resource type, name and folder, and decides which bundle supplies the
 * application's graphics. URLForImageResourceIn() lists a directory itself and can move on to
 * other bases through links, while the functions taking a Bundle let it list the files and then
 * filter the paths. Both routes take their image types from imageTypes(). Two pieces of
 * process-wide state live here: the type-to-folder table, used under a mutex, and the graphics
 * bundle slot, filled by setGraphicsBundle() or by the first graphicsBundle() call.
 */
#include "library/resources/ResourceFolders.h"

#include "library/resources/ResourceIdentifier.h"
#include "library/resources/ResourceNameSafety.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <filesystem>
#include <memory>
#include <system_error>

namespace QVXExtension {

using platform::foundation::Bundle;
using platform::foundation::Log;

namespace {

// A chain of "Base.lnk" links longer than this is taken for a cycle.
constexpr int maximumLinkDepth = 16;

// Guards resourceTypeTable(); a function that touches the table must hold this lock until it has
// finished with the iterator or reference.
QMutex &tableMutex()
{
    static QMutex mutex;
    return mutex;
}

// The starting rows, which registerResourceDirectory() can extend or replace at run time. Several
// tags may share a folder, as "QVX-M" and "FRM-M" do, so a folder does not identify its tag.
QHash<QString, QString> &resourceTypeTable()
{
    static QHash<QString, QString> table{
        {QStringLiteral("QVX-B"), QStringLiteral("Backgrounds")},
        {QStringLiteral("QVX-O"), QStringLiteral("Objects")},
        {QStringLiteral("QVX-T"), QStringLiteral("Textures")},
        {QStringLiteral("QVX-F"), QStringLiteral("Frames")},
        {QStringLiteral("QVX-S"), QStringLiteral("Shadows")},
        {QStringLiteral("QVX-M"), QStringLiteral("Masks")},
        {QStringLiteral("FRM-M"), QStringLiteral("Masks")},
        {QStringLiteral("FRM-E"), QStringLiteral("ExternalMasks")},
        {QStringLiteral("FRM-I"), QStringLiteral("InternalMasks")},
        {QStringLiteral("FRM-S"), QStringLiteral("Shades")},
    };
    return table;
}

void logSearchFailure(const QString &base, const std::optional<QString> &prefix,
                      const std::optional<QString> &avoiding, const QString &reason)
{
    Log::error(QStringLiteral("Looking for '%1' in '%2' avoiding '%3' failed, because %4")
                   .arg(prefix.value_or(QString()), base, avoiding.value_or(QString()), reason));
}

// Tests the file name alone, never its folder. The suffix is what follows the last dot and the
// stem is everything before it, so "Sunset.de.png" has the stem "Sunset.de".
bool qualifies(const std::filesystem::path &item, const std::optional<QString> &prefix,
               const std::optional<QString> &avoiding)
{
    const QFileInfo info(QString::fromStdString(item.filename().string()));
    if (!imageTypes().contains(info.suffix()))
        return false;
    const QString stem = info.completeBaseName();
    if (prefix && !stem.startsWith(*prefix))
        return false;
    if (avoiding && stem.size() >= avoiding->size() && stem.endsWith(*avoiding))
        return false;
    return true;
}

// Searches one base, then calls itself for the base its link names. The depth counts the links
// followed so far.
std::optional<QString> searchWithLinks(const QString &base, const std::optional<QString> &prefix,
                                       const QString &folder, const std::optional<QString> &avoiding, int depth)
{
    const std::filesystem::path folderPath = (base + QLatin1Char('/') + folder).toStdString();
    std::error_code listingError;
    std::filesystem::directory_iterator items(folderPath, listingError);
    // A folder that cannot be listed does not end the search, because a linked base may still have
    // it; the error is kept for the end.
    if (!listingError) {
        for (const auto &item : items) {
            if (qualifies(item.path(), prefix, avoiding))
                return QDir::cleanPath(QString::fromStdString(item.path().string()));
        }
    }

    const QString link = base + QStringLiteral("/Base.lnk");
    if (QFileInfo::exists(link)) {  // follows the link: a dangling one counts as absent
        std::error_code linkError;
        const std::filesystem::path target = std::filesystem::read_symlink(link.toStdString(), linkError);
        // Reading fails when "Base.lnk" exists but is an ordinary file or folder instead of a
        // link; the search then stops with a log line.
        if (linkError) {
            logSearchFailure(base, prefix, avoiding, QString::fromStdString(linkError.message()));
            return std::nullopt;
        }
        // The first base has depth 0, so sixteen links are followed and a seventeenth is refused.
        // Without this bound, two bases linking to each other would recurse endlessly.
        if (depth >= maximumLinkDepth) {
            logSearchFailure(base, prefix, avoiding, QStringLiteral("the chain of Base.lnk links does not end"));
            return std::nullopt;
        }
        const QString targetPath = QString::fromStdString(target.string());
        // A relative target is resolved against the base holding the link, not the working
        // directory: "../Old" in "/lib/New" leads to "/lib/Old".
        const QString nextBase = QDir::isAbsolutePath(targetPath) ? targetPath : QDir(base).filePath(targetPath);
        return searchWithLinks(QDir::cleanPath(nextBase), prefix, folder, avoiding, depth + 1);
    }
    // Reached only when this base has no link to follow. A folder that was listed without a match
    // gives none silently; only a listing error is logged.
    if (listingError)
        logSearchFailure(base, prefix, avoiding, QString::fromStdString(listingError.message()));
    return std::nullopt;
}

// Returns the pointer by reference so that graphicsBundle() and setGraphicsBundle() share one
// slot; null means not chosen yet.
Bundle *&graphicsBundleSlot()
{
    static Bundle *slot = nullptr;
    return slot;
}

}  // namespace

const QStringList &imageTypes()
{
    static const QStringList types{QStringLiteral("tiff"), QStringLiteral("png"), QStringLiteral("jpg"),
                                   QStringLiteral("pdf")};
    return types;
}

std::optional<QString> directoryForResourceType(const QString &typeTag)
{
    QMutexLocker locker(&tableMutex());
    const auto found = resourceTypeTable().constFind(typeTag);
    if (found == resourceTypeTable().constEnd())
        return std::nullopt;
    // The folder name is copied into the result before the locker is destroyed, so the caller
    // holds nothing that a later registration could change.
    return *found;
}

void registerResourceDirectory(const QString &folder, const QString &typeTag)
{
    QMutexLocker locker(&tableMutex());
    resourceTypeTable().insert(typeTag, folder);
}

std::optional<QString> URLForImageResourceIn(const QString &base, const std::optional<QString> &prefix,
                                             const QString &folder, const std::optional<QString> &avoiding)
{
    // Only the folder is checked here, since it is joined to each base in turn. The prefix is
    // merely compared with names found by listing and never becomes part of a path.
    if (!ResourceNameSafety::isContained(folder))
        return std::nullopt;
    return searchWithLinks(base, prefix, folder, avoiding, 0);
}

std::optional<QString> pathForImageResourceWithPrefix(const Bundle &bundle, const QString &text, const QString &folder,
                                                      const std::optional<QString> &avoiding)
{
    for (const QString &type : imageTypes()) {
        for (const QString &path : bundle.pathsForResources(type, folder)) {
            // Both texts are looked for in the whole path, so a match in a folder's name counts
            // too, unlike the stem tests in qualifies().
            if (path.contains(text) && !(avoiding && path.contains(*avoiding)))
                return path;
        }
    }
    return std::nullopt;
}

QStringList pathsForImageResourcesAvoding(const Bundle &bundle, const std::optional<QString> &avoiding,
                                          const QString &folder)
{
    QStringList paths;
    for (const QString &type : imageTypes()) {
        for (const QString &path : bundle.pathsForResources(type, folder)) {
            if (!(avoiding && path.contains(*avoiding)))
                paths.append(path);
        }
    }
    return paths;
}

QStringList resourceIDNamesForImageResourcesAvoding(const Bundle &bundle, const std::optional<QString> &avoiding,
                                                    const QString &folder)
{
    QStringList names;
    for (const QString &path : pathsForImageResourcesAvoding(bundle, avoiding, folder))
        names.append(resourceIDName(path));
    return names;
}

Bundle &graphicsBundle()
{
    // Being a reference to the shared pointer, an assignment below also stores the choice for
    // later calls.
    Bundle *&slot = graphicsBundleSlot();
    if (slot)
        return *slot;
    static std::unique_ptr<Bundle> found;
    // Walks up from the main bundle's own path, so the nearest ".app" wins:
    // "/Apps/Demo.app/PlugIns/Tool.bundle" stops at "/Apps/Demo.app". The size test ends the walk
    // at "/" and the "." test ends it for a relative path; both would otherwise repeat forever.
    for (QString path = Bundle::main().path(); path.size() > 1 && path != QLatin1String(".");
         path = QFileInfo(path).path()) {
        if (QFileInfo(path).suffix().toLower() == QLatin1String("app") && QFileInfo(path).isDir()) {
            found = std::make_unique<Bundle>(path);
            slot = found.get();
            return *slot;
        }
    }
    // The fallback is stored as well, so the walk is not repeated.
    slot = &Bundle::main();
    return *slot;
}

void setGraphicsBundle(Bundle *bundle)
{
    // Takes no ownership. A null pointer empties the slot, and the next graphicsBundle() call
    // searches again.
    graphicsBundleSlot() = bundle;
}

}  // namespace QVXExtension
