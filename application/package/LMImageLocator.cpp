/*
 * Turns a stored image name into a file by trying a fixed order of folders, and sorts found files
 * by where they lie. The checks work in two layers: the name's text must be a plain relative path,
 * and the path resolved through its links must still lie below the folder searched. The static
 * methods take whole paths instead and compare them with the resolved application resource folder.
 */
#include "application/package/LMImageLocator.h"

#include "application/package/LMTemplateCategories.h"

#include "library/foundation/TemporaryDocumentFolders.h"
#include "library/resources/ResourceFolders.h"
#include "library/resources/ResourceIdentifier.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// Empty when the path does not exist, which the callers use as their test for a missing file.
QString resolved(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The added slash makes the match end at a whole folder name: /app/res2/a.png is not within
// /app/res. The root itself does not count as within, and an empty root holds nothing.
bool isWithin(const QString &path, const QString &root)
{
    return !root.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

QString resourceRoot()
{
    return resolved(platform::foundation::Bundle::main().path());
}

// A stored name may only descend: no absolute form, no "..", no home shorthand.
bool isPlainRelative(const QString &name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('~')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

}  // namespace

LMImageLocator::LMImageLocator(QString bundle) : m_bundle(std::move(bundle)) {}

// Both sides are resolved before they are compared, so a root reached through a link still
// matches, while a link inside it that leads elsewhere fails isWithin.
std::optional<QString> LMImageLocator::inside(const QString &root, const QString &name) const
{
    const QString base = resolved(root);
    if (base.isEmpty())
        return std::nullopt;
    const QString candidate = resolved(base + QLatin1Char('/') + name);
    if (candidate.isEmpty() || !isWithin(candidate, base) || !QFileInfo(candidate).isFile())
        return std::nullopt;
    return candidate;
}

std::optional<QString> LMImageLocator::notRegularInPackage(const QString &name) const
{
    if (m_bundle.isEmpty() || !isPlainRelative(name))
        return std::nullopt;
    const QString item = m_bundle + QLatin1Char('/') + name;
    QString kind;
    // exists() follows links, so a link whose target is gone answers none here, just like a name
    // with nothing behind it.
    if (!QFileInfo::exists(item) || platform::foundation::RegularFile::isRegular(item, &kind))
        return std::nullopt;
    return kind;
}

std::optional<QString> LMImageLocator::pathForImageName(const QString &name) const
{
    if (!isPlainRelative(name))
        return std::nullopt;
    const QString suffix = QFileInfo(name).suffix();
    // For "photo.png" the suffix has 3 characters, so 9 - 3 - 1 = 5 are kept: "photo".
    const QString stem = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    QStringList roots;
    if (!m_bundle.isEmpty())
        roots.append(m_bundle);
    // The order decides which file wins when several folders hold the name: the package first,
    // then the temporary copies, then the application.
    if (const std::optional<QString> copies = QVXExtension::tempDocumentFolder())
        roots.append(*copies);
    roots.append(platform::foundation::Bundle::main().path());
    for (const QString &root : roots) {
        if (auto path = inside(root, name))
            return path;
        // The package's and the application's images are also found by name alone, whatever
        // image type their file has.
        const QString base = QVXExtension::imageTypes().contains(suffix) ? stem : name;
        // The exact name has already failed in this root. A known image suffix is exchanged for
        // each type in turn, while any other ending counts as part of the name and gets the type
        // added behind it. All types are tried in one root before the next root is looked at.
        for (const QString &type : QVXExtension::imageTypes()) {
            if (auto path = inside(root, base + QLatin1Char('.') + type))
                return path;
        }
    }
    // An application image known by its type tag and index alone.
    const VXResourceInfo info = QVXExtension::resourceInfo(name);
    if (info.type && info.index != VXResourceInfo::notFound) {
        const QString folder = QVXExtension::directoryForResourceType(*info.type).value_or(QString());
        const std::optional<QString> found = QVXExtension::pathForImageResourceWithPrefix(
            platform::foundation::Bundle::main(), QVXExtension::resourceIDForType(info.type, info.index), folder,
            QStringLiteral("-thumb"));
        // This path comes from the resource lookup and not from inside(), so it is resolved and
        // checked against the resource folder here.
        if (found) {
            const QString path = resolved(*found);
            if (isWithin(path, resourceRoot()) && QFileInfo(path).isFile())
                return path;
        }
    }
    return std::nullopt;
}

int LMImageLocator::imageLocationForPath(const std::optional<QString> &path)
{
    if (!path)
        return outside;
    const QString file = resolved(*path);
    if (!isWithin(file, resourceRoot()))
        return outside;
    const std::optional<QString> type = QVXExtension::resourceInfo(QFileInfo(file).fileName()).type;
    // A file name without a type tag leaves type empty, which equals neither text, so the file
    // counts as a plain resource.
    if (type == QStringLiteral("QVX-B"))
        return background;
    if (type == QStringLiteral("QVX-O"))
        return object;
    return resource;
}

int LMImageLocator::imageTypeForImageLocation(int location)
{
    // Outside, resource and text all fall through to any.
    return location == background ? LMTemplateCategories::background
         : location == object     ? LMTemplateCategories::object
                                  : LMTemplateCategories::any;
}

QString LMImageLocator::nameBehindResourceFolder(const QString &path)
{
    const QString file = resolved(path);
    const QString root = resourceRoot();
    // The extra 1 drops the slash: with root /a/res (6 characters), /a/res/img/x.png gives
    // "img/x.png" from position 7.
    return isWithin(file, root) ? file.mid(root.size() + 1) : QString();
}

// Absolute paths and links are accepted here, since no folder limits the choice. Only the resolved
// target has to be a regular file.
std::optional<QString> LMImageLocator::chosenFile(const QString &path)
{
    const QString file = resolved(path);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return std::nullopt;
    return file;
}
