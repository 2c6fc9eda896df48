/*
 * Saves documents as package folders, reads their descriptions and previews back, and keeps lookup
 * tables of known packages. A save enters at writeBundleToURL(), which checks the target, gets a
 * folder for the new version from VXPackageReplacement and lets a PackageWrite fill it step by
 * step; the folder is put in place only when no step has recorded a failure. Resources go through
 * saveResourceOfAnyKind(), which picks a copying or an image routine from the type held in the
 * QVariant. A registry is filled either by scanning a bundle or from a property list, and each
 * source has its own map. The write-fault hook is process-wide and guarded by a mutex, while the
 * static registries have no lock of their own.
 */
#include "library/foundation/VXBundleManager.h"

#include "library/foundation/ImageLoading.h"
#include "library/foundation/TemporaryDocumentFolders.h"
#include "library/foundation/VXAlert.h"
#include "library/foundation/VXCachedImage.h"
#include "library/foundation/VXImageWriter.h"
#include "library/foundation/VXPackageReplacement.h"
#include "library/resources/BundleImageLookup.h"
#include "library/resources/ResourceNameSafety.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ErrorText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RegularFile.h"
#include "platform/imaging/Image.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <map>
#include <mutex>

#include <unistd.h>

using platform::foundation::Bundle;
using platform::foundation::Log;
using platform::foundation::PropertyList;
using platform::foundation::RegularFile;
using platform::foundation::setError;

namespace {

// The writer and the readers share these two names: changing one would hide the descriptions or
// previews of packages already saved.
const QString descriptionName = QStringLiteral("Description.plist");
const QString quickLookFolder = QStringLiteral("QuickLook");

std::mutex writeFaultLock;

// Hold writeFaultLock for as long as the returned reference is used; permitted() and
// setWriteFaultForTesting() both take it first.
VXBundleManager::WriteFault &writeFault()
{
    static VXBundleManager::WriteFault fault;
    return fault;
}

// With no hook set everything is permitted. The hook runs while the lock is held and the mutex is
// not recursive, so a hook must not set another hook or start a package save itself.
bool permitted(const QString &item)
{
    std::lock_guard guard(writeFaultLock);
    return !writeFault() || writeFault()(item);
}

// QFileInfo::exists() follows links and answers false for a link whose target is gone. Such a link
// still occupies the name, so it is counted here too.
bool exists(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Accepts both forms a list of texts can take in a QVariant. One entry that is not a QString
// rejects the whole list, while an empty list is a valid answer, distinct from none: saveCopies()
// then just makes the folder.
std::optional<QStringList> textList(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList texts;
    for (const QVariant &entry : value.toList()) {
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        texts.append(entry.toString());
    }
    return texts;
}

// A copy named by a document must lie inside the private temporary folder, so a crafted
// document cannot have a file from elsewhere copied into the package it is saved as.
std::optional<QString> temporaryCopyPath(const QString &entry, QString *error)
{
    // Without the temporary folder there is nothing to measure the entry against, so it is refused
    // rather than tried.
    const std::optional<QString> root = QVXExtension::tempDocumentFolder();
    if (!root) {
        setError(error, QStringLiteral("There is no temporary folder"));
        return std::nullopt;
    }
    const QString path = *root + QLatin1Char('/') + entry;
    // The canonical path has its links resolved, which exposes an entry that sits in the folder
    // but is a link to somewhere else. It is empty when the file does not exist; such an entry
    // passes the check below and fails later, when it is copied.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // The closing slash keeps a sibling with the same beginning out: for the root "/tmp/ab", the
    // path "/tmp/abc/x.jpg" starts with "/tmp/ab" but not with "/tmp/ab/".
    const QString resolvedRoot = QFileInfo(*root).canonicalFilePath() + QLatin1Char('/');
    if (entry.isEmpty() || !ResourceNameSafety::isContained(entry)
        || (!resolved.isEmpty() && !resolved.startsWith(resolvedRoot))) {
        setError(error, QStringLiteral("The temporary copy \"%1\" lies outside the temporary folder").arg(entry));
        return std::nullopt;
    }
    return path;
}

// Copies what it can: an entry that is refused or cannot be copied turns the answer to false, but
// the entries after it are still tried. With several failures, the error holds the text of the
// last.
bool saveCopies(const QStringList &entries, const QString &folder, QString *error)
{
    if (!QDir().mkpath(folder)) {
        Log::warning(QStringLiteral("Could not create resource folder: %1").arg(QUrl::fromLocalFile(folder).toString()));
        setError(error, QStringLiteral("Could not create resource folder %1").arg(folder));
        return false;
    }
    bool allCopied = true;
    for (const QString &entry : entries) {
        const std::optional<QString> source = temporaryCopyPath(entry, error);
        if (!source) {
            allCopied = false;
            continue;
        }
        // Only the last part of the entry is used, so the folder is flat: "a/b.jpg" arrives as
        // "b.jpg". A name already there is left as it is, which makes a repeated save add just the
        // new copies; of two entries ending in the same name, the first is kept.
        const QString destination = folder + QLatin1Char('/') + QFileInfo(entry).fileName();
        if (exists(destination))
            continue;
        QFile file(*source);
        if (!file.copy(destination)) {
            Log::warning(QStringLiteral("Could not copy URL %1 to %2 because %3")
                             .arg(QUrl::fromLocalFile(*source).toString(), QUrl::fromLocalFile(destination).toString(),
                                  file.errorString()));
            setError(error, file.errorString());
            allCopied = false;
        }
    }
    return allCopied;
}

// Who tells the person of an image that could not be written: the image writer in an alert of
// its own, or the caller, which a package save is: it reports one failure, of the document.
enum class ImageFailures { alerted, toldByCaller };

// Lets the cached image write itself first, and turns to VXImageWriter only when that fails. What
// the writer does then depends on whether the image has a file of its own.
bool saveCachedImage(VXCachedImage &image, const QString &path, ImageFailures failures, QString *error)
{
    QString reason;
    if (image.writeToURL(path, &reason))
        return true;
    // A picture with a file of its own (the person's photo) is stored as that file, byte for
    // byte, or not at all: encoded again it would fit where the file did not, changed without a
    // word. Only a picture that lives in memory alone is encoded here.
    QString writerReason;
    // A null pointer stands for the alerted case, in which the image writer speaks to the person
    // itself. writerReason then stays empty, and the failure text below falls back to the reason
    // given by writeToURL().
    QString *told = failures == ImageFailures::toldByCaller ? &writerReason : nullptr;
    if (image.imageURL())
        VXImageWriter::reportWriteFailure(path, reason, told);
    else if (VXImageWriter::saveImage(image.nsImage(), path, told))
        return true;
    const QString failure = QStringLiteral("Could not write the image %1 (%2)").arg(path, writerReason.isEmpty() ? reason : writerReason);
    Log::warning(failure);
    setError(error, failure);
    return false;
}

// Turns the outcome of an image writer call into the error text. The reason is empty when the
// writer was not asked for one, and the text then names the path alone.
bool saveBitmap(bool written, const QString &path, const QString &reason, QString *error)
{
    if (!written)
        setError(error, reason.isEmpty() ? QStringLiteral("Could not write the image %1").arg(path)
                                         : QStringLiteral("Could not write the image %1 (%2)").arg(path, reason));
    return written;
}

// The list test comes first, so a list of texts becomes a folder at the path, while the image
// kinds become a single file there. A value of no known kind falls through to the alert and the
// failure at the end.
bool saveResourceOfAnyKind(const QVariant &resource, const QString &path, ImageFailures failures, QString *error)
{
    if (const std::optional<QStringList> copies = textList(resource))
        return saveCopies(*copies, path, error);
    QString reason;
    QString *told = failures == ImageFailures::toldByCaller ? &reason : nullptr;
    // A null image pointer has the right type but nothing to write. It leaves this branch without
    // returning and ends as a kind that cannot be saved.
    if (resource.metaType() == QMetaType::fromType<VXCachedImage::Pointer>()) {
        if (const auto image = resource.value<VXCachedImage::Pointer>())
            return saveCachedImage(*image, path, failures, error);
    } else if (resource.typeId() == QMetaType::QImage) {
        // The writer fills the reason while the arguments are being evaluated. This works because
        // saveBitmap() takes the reason by reference and reads it only in its body; taken by
        // value, it could be copied while still empty.
        return saveBitmap(VXImageWriter::saveImage(resource.value<QImage>(), path, told), path, reason, error);
    } else if (resource.metaType() == QMetaType::fromType<platform::imaging::Image>()) {
        return saveBitmap(VXImageWriter::saveCIImage(resource.value<platform::imaging::Image>(), path, told), path, reason, error);
    }
    // An invalid QVariant has no type name to show, so it is called "nothing" in the alert, the
    // log and the error.
    const QString kind = resource.isValid() ? QString::fromLatin1(resource.typeName()) : QStringLiteral("nothing");
    VXPostAlert(QStringLiteral("Could not save File"),
                QStringLiteral("Don't know how to save %1. ").arg(kind) + VXScreenshotRequest());
    Log::warning(QStringLiteral("Cannot save resource. There is no Saving procedure for class %1").arg(kind));
    setError(error, QStringLiteral("There is no way to save %1").arg(kind));
    return false;
}

// Gives none alike for a missing file, an unreadable one and a property list whose top is not a
// dictionary; decriptionForBundle() tells these cases apart afterwards. Testing isFile() first
// means that a folder or a pipe under the name is not opened.
std::optional<QVariantMap> readDictionary(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const std::optional<QVariant> value = PropertyList::readFile(path);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

// This name becomes the folder name under the user's data folder, so a change of the bundle entry
// or, without one, of the program's file name makes the program look in another folder.
QString executableName()
{
    const QString name = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleExecutable")).toString();
    return name.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : name;
}

}  // namespace

// --- Registry ---

VXBundleManager::VXBundleManager() = default;

VXBundleManager::VXBundleManager(const QString &type, const std::optional<QString> &folder)
    : VXBundleManager(type, folder, Bundle::main())
{
}

VXBundleManager::VXBundleManager(const QString &type, const std::optional<QString> &folder, const Bundle &bundle)
    : m_savePath(folder ? bundle.path() + QLatin1Char('/') + *folder : bundle.path())
{
    for (const QString &path : bundle.pathsForResources(type, folder.value_or(QString()))) {
        // The type is passed without its dot, and the 1 accounts for that dot: "Trip.Quorvanta"
        // with the type "Quorvanta" loses 9 + 1 characters and is registered as "Trip". If two
        // paths give the same name, the later one replaces the earlier.
        const QString fileName = QFileInfo(path).fileName();
        m_shadowDictionary.insert(fileName.chopped(type.size() + 1), path);
    }
}

VXBundleManager &VXBundleManager::bundleManagerForType(const QString &type, const std::optional<QString> &folder)
{
    return bundleManagerForType(type, folder, Bundle::main());
}

VXBundleManager &VXBundleManager::bundleManagerForType(const QString &type, const std::optional<QString> &folder,
                                                       const Bundle &bundle)
{
    static std::map<QString, std::unique_ptr<VXBundleManager>> registries;
    // The type alone is the key, and a new type starts with an empty pointer. The map owns each
    // registry through a pointer, so a reference handed out stays valid while other types are
    // added.
    std::unique_ptr<VXBundleManager> &registry = registries[type];
    if (!registry)
        registry = std::make_unique<VXBundleManager>(type, folder, bundle);
    return *registry;
}

std::optional<QString> VXBundleManager::URLForName(const QString &name) const
{
    const auto found = m_shadowDictionary.constFind(name);
    if (found == m_shadowDictionary.constEnd())
        return std::nullopt;
    return *found;
}

// The caller owns the new Bundle. An unknown name gives a null pointer, which previewForBundle()
// and decriptionForBundle() accept.
std::unique_ptr<Bundle> VXBundleManager::bundleForName(const QString &name) const
{
    const std::optional<QString> path = URLForName(name);
    if (!path) {
        Log::warning(QStringLiteral("Requested bundle does not exist: %1").arg(name));
        return nullptr;
    }
    return std::make_unique<Bundle>(*path);
}

QImage VXBundleManager::previewForName(const QString &name) const
{
    // The temporary Bundle lives until the end of the full expression, so the raw pointer is valid
    // throughout the call but must not be kept by the function called.
    return previewForBundle(bundleForName(name).get());
}

std::optional<QVariantMap> VXBundleManager::decriptionForName(const QString &name) const
{
    return decriptionForBundle(bundleForName(name).get());
}

VXBundleManager VXBundleManager::forDictionaryPath(const QString &path)
{
    VXBundleManager registry;
    registry.m_isPropertyListRegistry = true;
    registry.m_savePath = path;
    // A missing file, or one without a dictionary at its top, gives an empty map. setMarked() and
    // removeShadowWithName() save only when they know the name, so they do not overwrite such a
    // file with an empty list.
    registry.m_storedEntries = PropertyList::readFile(path).value_or(QVariant()).toMap();
    return registry;
}

// The lambda runs once, on the first call. If the folder cannot be had at that moment, the
// registry stays empty for the rest of the process; later calls do not try again.
VXBundleManager &VXBundleManager::sharedBundleManager()
{
    // Without the folder the registry stays empty and saves nowhere, never at the file system's top.
    static VXBundleManager shared = [] {
        const std::optional<QString> folder = applicationSupportDirectory();
        return folder ? forDictionaryPath(*folder + QStringLiteral("/BundleManager.plist")) : VXBundleManager();
    }();
    return shared;
}

// Reads the file afresh on each call and keeps nothing, unlike sharedBundleManager(), whose
// entries stay in memory.
QVariantMap VXBundleManager::shadowCopyDictionary()
{
    const std::optional<QString> folder = applicationSupportDirectory();
    if (!folder)
        return {};
    return PropertyList::readFile(*folder + QStringLiteral("/files")).value_or(QVariant()).toMap();
}

bool VXBundleManager::saveShadowDictionary() const
{
    QString reason;
    if (PropertyList::writeFile(m_savePath, m_storedEntries, PropertyList::Format::Xml, &reason))
        return true;
    Log::warning(QStringLiteral("Cannot save %1: %2").arg(m_savePath, reason));
    return false;
}

void VXBundleManager::setMarked(bool marked, const QString &name)
{
    if (!m_storedEntries.contains(name))
        return;
    // The entry is a copy taken out of the map, so it has to be put back for the change to count.
    // Its other values, such as "filename", are carried over.
    QVariantMap entry = m_storedEntries.value(name).toMap();
    entry.insert(QStringLiteral("modification_time"), QDateTime::currentDateTime());
    entry.insert(QStringLiteral("marked"), marked);
    m_storedEntries.insert(name, entry);
    // A failed save is logged and not reported to the caller; the change stays in memory and goes
    // out with the next save that succeeds.
    saveShadowDictionary();
}

void VXBundleManager::removeShadowWithName(const QString &name)
{
    if (!m_storedEntries.contains(name))
        return;
    // The file name comes from a file on disk: it may only name something inside our own folder.
    const QString fileName = m_storedEntries.value(name).toMap().value(QStringLiteral("filename")).toString();
    // An empty file name would point at the folder itself, so it is skipped like one that leaves
    // the folder. The entry is dropped in each of these cases, and also when the file could not be
    // deleted.
    const std::optional<QString> folder = applicationSupportDirectory();
    if (folder && !fileName.isEmpty() && ResourceNameSafety::isContained(fileName))
        QFile::remove(*folder + QLatin1Char('/') + fileName);
    m_storedEntries.remove(name);
    saveShadowDictionary();
}

// --- Writer ---

namespace {

// One save: each step writes into the new version of the package and is tried even after an
// earlier one failed, so that every problem is logged; the first failure is the one reported,
// since what fails later often fails for want of what failed first.
class PackageWrite {
public:
    PackageWrite(const QString &packagePath, const QVariantMap &resources, const QString &newVersion)
        : m_packagePath(packagePath), m_resources(resources), m_newVersion(newVersion)
    {
    }

    std::optional<QString> failure() const { return m_failure; }

    // Only whole keys keep an item of the previous version: the description, "QuickLook" and any
    // folder holding keyed resources are written anew.
    void keepPreviousResources(VXPackageReplacement &replacement)
    {
        // Hidden and System are needed for completeness: without them, a key starting with a dot
        // or a broken link of the previous version would not be listed and so not kept.
        const QStringList names =
            QDir(m_packagePath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            // With the keys "photo.jpg" and "QuickLook/Preview.jpg", and "photo.jpg", "old.jpg"
            // and "QuickLook" in the previous version, only "photo.jpg" is kept: "QuickLook" is
            // not itself a key. The test hook is asked only about names that are keys.
            if (!m_resources.contains(name) || refused(name))
                continue;
            QString reason;
            if (!replacement.keep(name, &reason)) {
                Log::warning(QStringLiteral("Could not keep file '%1' (%2)").arg(name, reason));
                fail(reason);
            }
        }
    }

    void writeDescription(const QVariantMap &description)
    {
        QString reason;
        if (!refused(descriptionName)
            && !PropertyList::writeFile(inNewVersion(descriptionName), description, PropertyList::Format::Xml, &reason)) {
            Log::warning(QStringLiteral("Could not write the description of %1 (%2)").arg(m_packagePath, reason));
            fail(reason);
        }
    }

    // The folder is made even when no resource goes into it; one that exists already counts as
    // success.
    void makeQuickLookFolder()
    {
        if (!refused(quickLookFolder) && !QDir().mkpath(inNewVersion(quickLookFolder))) {
            Log::warning(QStringLiteral("Could not create QuickLook folder: %1").arg(inNewVersion(quickLookFolder)));
            fail(QStringLiteral("Could not create the folder %1").arg(quickLookFolder));
        }
    }

    // Has to run after keepPreviousResources(): an item found at its path is taken as already
    // stored and is not written again, even if the value under its key is now different. A changed
    // image therefore needs a new key.
    void writeResources()
    {
        for (auto resource = m_resources.constBegin(); resource != m_resources.constEnd(); ++resource) {
            const QString &key = resource.key();
            // Checked before the key becomes part of a path, so that neither a folder nor a file
            // is made for a key that leaves the package.
            if (!ResourceNameSafety::isContained(key)) {
                fail(QStringLiteral("The resource \"%1\" lies outside the package").arg(key));
                continue;
            }
            const QString path = inNewVersion(key);
            // A list of copies is merged on every save, so that copies added since the last save
            // arrive too.
            if ((exists(path) && !textList(resource.value())) || refused(key))
                continue;
            // The key may name folders that do not exist yet, so "images/a.jpg" first needs
            // "images". If making them fails, the reason is still empty and the general text with
            // the key is used.
            QString reason;
            if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !saveResourceOfAnyKind(resource.value(), path, ImageFailures::toldByCaller, &reason))
                fail(reason.isEmpty() ? QStringLiteral("Could not write %1").arg(key) : reason);
        }
    }

    // Gives the preview a second name, as a hard link where possible, so that the picture is
    // stored once. Runs after writeResources(), which puts the preview there. The PNG is chosen
    // when both formats are keyed, and with neither there is no thumbnail.
    void linkThumbnail()
    {
        QString extension;
        if (m_resources.contains(quickLookFolder + QStringLiteral("/Preview.png")))
            extension = QStringLiteral("png");
        else if (m_resources.contains(quickLookFolder + QStringLiteral("/Preview.jpg")))
            extension = QStringLiteral("jpg");
        else
            return;
        const QString thumbnailKey = quickLookFolder + QStringLiteral("/Thumbnail.") + extension;
        if (refused(thumbnailKey) || !QDir().mkpath(inNewVersion(quickLookFolder)))
            return;
        const QString preview = inNewVersion(quickLookFolder + QStringLiteral("/Preview.") + extension);
        const QString thumbnail = inNewVersion(thumbnailKey);
        // link() fails when the new name is already taken, for instance by a resource keyed as the
        // thumbnail itself.
        QFile::remove(thumbnail);
        // A preview that could not be written has failed the save already, for its own reason.
        if (!exists(preview) || ::link(QFile::encodeName(preview).constData(), QFile::encodeName(thumbnail).constData()) == 0)
            return;
        // Reached when the hard link was refused, as on a file system that has none; a real copy
        // then serves as the thumbnail.
        QString reason;
        if (!RegularFile::copy(preview, thumbnail, &reason)) {
            Log::warning(QStringLiteral("Could not link/copy QuickLook-Thumbnail (%1->%2), because %3").arg(preview, thumbnail, reason));
            fail(reason);
        }
    }

    // The empty name asks the test hook about the package itself. writeBundleToURL() asks the same
    // before it begins, so a hook can let the first request pass and fail this one to test a save
    // that breaks at the very end.
    void putInPlace(VXPackageReplacement &replacement)
    {
        QString reason;
        if (!refused(QString()) && !replacement.commit(&reason)) {
            Log::warning(QStringLiteral("Could not put the new version of %1 in place (%2)").arg(m_packagePath, reason));
            fail(reason);
        }
    }

private:
    // Whether the test hook makes this change fail; the failure is then recorded.
    bool refused(const QString &item)
    {
        if (permitted(item))
            return false;
        // The item is empty only for the package as a whole, which is then named by its path.
        fail(QStringLiteral("Writing %1 was refused").arg(item.isEmpty() ? m_packagePath : item));
        return true;
    }

    QString inNewVersion(const QString &item) const { return m_newVersion + QLatin1Char('/') + item; }
    void fail(const QString &text)
    {
        if (!m_failure)
            m_failure = text;
    }

    QString m_packagePath;
    // A reference, not a copy: the map given to the constructor must outlive this object, as the
    // argument of writeBundleToURL() does.
    const QVariantMap &m_resources;
    QString m_newVersion;
    std::optional<QString> m_failure;
};

}  // namespace

bool VXBundleManager::writeBundleToURL(const QString &givenPath, const QVariantMap &description,
                                       const QVariantMap &resources, QString *error)
{
    // "Trip.Quorvanta/" names the package, not something inside it.
    const QString packagePath = QDir::cleanPath(givenPath);
    // absolutePath() gives the parent folder only because the closing slash is gone. With the
    // slash left on, it would give the package's own path, and mkpath() below would create the
    // package before anything was written.
    const QFileInfo package(packagePath);
    QString failure;
    if (package.exists() && !package.isDir())
        failure = QStringLiteral("%1 is not a folder").arg(packagePath);
    else if (!QDir().mkpath(package.absolutePath()))
        failure = QStringLiteral("Could not create the folder %1").arg(package.absolutePath());
    else if (!permitted(QString()))
        failure = QStringLiteral("Writing %1 was refused").arg(packagePath);
    // Up to here nothing of the package has been touched; at most its parent folders were made.
    if (!failure.isEmpty()) {
        setError(error, failure);
        return false;
    }
    VXPackageReplacement replacement(packagePath);
    if (!replacement.isReady()) {
        Log::warning(replacement.failure());
        setError(error, replacement.failure());
        return false;
    }

    // The order of the steps matters: kept items come first so that writeResources() can skip
    // them, and the thumbnail comes after the preview it links to. A package saved for the first
    // time has nothing to keep.
    PackageWrite write(packagePath, resources, replacement.newVersionPath());
    if (package.isDir())
        write.keepPreviousResources(replacement);
    write.writeDescription(description);
    write.makeQuickLookFolder();
    write.writeResources();
    write.linkThumbnail();
    // The previous version stays in place unless the new one is complete.
    if (!write.failure())
        write.putInPlace(replacement);
    if (const std::optional<QString> problem = write.failure()) {
        // The new version is written in a hidden folder the person never sees: what failed there
        // failed in the package.
        setError(error, QString(*problem).replace(replacement.newVersionPath(), packagePath));
        return false;
    }
    return true;
}

// For a single resource outside a package save: the image writer alerts the person itself. The
// path is used as given, and the test hook is not asked.
bool VXBundleManager::saveResource(const QVariant &resource, const QString &path, QString *error)
{
    return saveResourceOfAnyKind(resource, path, ImageFailures::alerted, error);
}

// The hook applies to every package save in the process until it is replaced, so a test has to
// pass an empty function when it is done.
void VXBundleManager::setWriteFaultForTesting(WriteFault fault)
{
    std::lock_guard guard(writeFaultLock);
    writeFault() = std::move(fault);
}

// --- Readers ---

std::optional<QVariantMap> VXBundleManager::decriptionForBundle(const Bundle *bundle)
{
    if (!bundle)
        return std::nullopt;
    // The order decides which one wins when several are present. The last candidate comes from the
    // text after the last dot of the package's name: "Trip.Quorvanta" adds "Quorvanta.plist".
    QStringList names{QStringLiteral("Info.plist"), descriptionName};
    const QString extension = QFileInfo(bundle->path()).suffix();
    if (!extension.isEmpty())
        names.append(extension + QStringLiteral(".plist"));
    // Collects names that are present but gave no dictionary, to tell a damaged description from a
    // missing one in the log. If a later candidate can be read, it is returned and the damaged one
    // goes unmentioned.
    QStringList damaged;
    for (const QString &name : names) {
        const QString path = bundle->path() + QLatin1Char('/') + name;
        if (std::optional<QVariantMap> description = readDictionary(path))
            return description;
        QString notRegular;
        // A file here exists but could not be read as a dictionary. The other branch catches
        // something that is not a file, such as a folder under that name, and adds the reason.
        if (QFileInfo(path).isFile())
            damaged.append(name);
        else if (QFileInfo::exists(path) && !RegularFile::isRegular(path, &notRegular))
            damaged.append(QStringLiteral("%1 (%2)").arg(name, notRegular));
    }
    if (!damaged.isEmpty())
        Log::warning(QStringLiteral("Bundle %1 has a damaged description: %2 cannot be read.")
                         .arg(bundle->path(), damaged.join(QStringLiteral(", "))));
    else
        Log::warning(QStringLiteral("Bundle %1 is missing description Description.plist file.").arg(bundle->path()));
    return std::nullopt;
}

// A null bundle goes straight to the application's picture, so previewForName() also gives that
// picture for an unknown name.
QImage VXBundleManager::previewForBundle(const Bundle *bundle, const QSize &bounds)
{
    if (bundle) {
        for (const QString &folder : {bundle->path(), bundle->path() + QLatin1Char('/') + quickLookFolder}) {
            const QImage preview = QVXExtension::imageNamed(QStringLiteral("Preview"), folder, bounds);
            if (!preview.isNull())
                return preview;
        }
    }
    // The application's picture is loaded without bounds and therefore has to be fitted
    // afterwards, while imageNamed() above is given them directly.
    return QVXExtension::fittedWithin(QVXExtension::applicationImageNamed(QStringLiteral("NoPreview.jpg")), bounds);
}

// --- Application Support ---

std::optional<QString> VXBundleManager::directoryPath(QStandardPaths::StandardLocation directory,
                                                      const std::optional<QString> &component, QString *error)
{
    const QString base = QStandardPaths::writableLocation(directory);
    if (base.isEmpty())
        return std::nullopt;
    // An empty component counts as none, which avoids a path with a closing slash.
    const QString path = component && !component->isEmpty() ? base + QLatin1Char('/') + *component : base;
    if (!QDir().mkpath(path)) {
        setError(error, QStringLiteral("Could not create the folder %1").arg(path));
        return std::nullopt;
    }
    return path;
}

std::optional<QString> VXBundleManager::applicationSupportDirectory()
{
    // Set beforehand because directoryPath() leaves the error alone when the system names no
    // folder. When the folder cannot be made, this text is replaced by one with the path.
    QString reason = QStringLiteral("the system names no data folder");
    const std::optional<QString> path = directoryPath(QStandardPaths::GenericDataLocation, executableName(), &reason);
    if (!path)
        Log::warning(QStringLiteral("Unable to find or create application support directory:\n%1").arg(reason));
    return path;
}

std::optional<QString> VXBundleManager::applicationSupportDirectoryFor(const QString &name)
{
    const std::optional<QString> base = applicationSupportDirectory();
    if (!base)
        return std::nullopt;
    const QString path = *base + QLatin1Char('/') + name;
    const QFileInfo folder(path);
    // Checking for existence first separates two failures: a folder that cannot be made, and a
    // name already taken by something that is not a folder, which is left untouched.
    if (!folder.exists()) {
        if (!QDir().mkpath(path)) {
            Log::warning(QStringLiteral("Cannot create folder '%1', because %2").arg(path, QStringLiteral("the folder could not be made")));
            return std::nullopt;
        }
    } else if (!folder.isDir()) {
        Log::warning(QStringLiteral("'%1' already exists, but is not a directory").arg(path));
        return std::nullopt;
    }
    return path;
}
