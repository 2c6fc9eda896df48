#include "platform/appkit/SafeSaveLocation.h"

#include "platform/appkit/DocumentPresenter.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <vector>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::appkit {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool isUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

// The name the old version is moved aside to, beside the new version: of another length than
// the document's name, so that the two never meet, and within the file system's limit.
QString asideName(const QString &documentName)
{
    return documentName.size() < 64 ? documentName + QStringLiteral(".previous") : QStringLiteral("previous");
}

// A link to a document is followed: the document it names is replaced, and the link stays. A
// link whose document is missing (moved aside by a save that was cut short) names where it was.
QString followedPath(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (!info.isSymLink())
        return info.absoluteFilePath();
    return info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

bool existsOrIsLink(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Flushes a file or folder to the disk, so that after a power cut the swapped-in version is
// there whole and not as empty files whose data was never written.
void syncToDisk(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

void syncTreeToDisk(const QString &path)
{
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString entry = entries.next();
        if (!entries.fileInfo().isSymLink())
            syncToDisk(entry);
    }
    syncToDisk(path);
}

// The access rights of an item that is no link, which the new version takes over once it is in
// place: given before the swap, read-only rights would keep the leftover from being removed.
std::optional<mode_t> accessRights(const QString &path)
{
    struct stat old {};
    if (::lstat(QFile::encodeName(path).constData(), &old) != 0 || S_ISLNK(old.st_mode))
        return std::nullopt;
    return old.st_mode & 07777;
}

const QLatin1String savingMarker(".saving-");
// A save folder holding an earlier version that could not be put back is renamed so, so that no
// save takes it for its own; opening the document puts that version back.
const QLatin1String keptMarker(".kept-");

// The start of the names of the hidden folders saves of a document are written in (or, with
// the kept marker, those keeping an earlier version); the document's name is cut so that the
// folder's name stays within the file system's limit.
QString hiddenPrefix(const QFileInfo &document, QLatin1String marker = savingMarker)
{
    return QStringLiteral(".") + document.fileName().left(64) + marker;
}
constexpr int savingSuffixLength = 6;  // the Xs of the QTemporaryDir pattern

// Whether a folder is the hidden folder of a save: a document written inside one (a package
// writer's own safe replacement, nested in a document's save) has no leftovers beside it, and its
// folder is locked by the save around it for as long as that lives.
bool isSaveFolder(const QString &folder)
{
    const QString name = QFileInfo(folder).fileName();
    const qsizetype marker = name.lastIndexOf(savingMarker);
    return name.startsWith(u'.') && marker > 0 && name.size() == marker + savingMarker.size() + savingSuffixLength;
}

// An open folder locked for this process, or -1 when it cannot be opened or (without waiting)
// another process holds it.
int lockedFolder(const QString &path, int mode)
{
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return -1;
    if (::flock(descriptor, mode) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Runs `work` holding a lock on the folder the document lies in: shared while a save folder is
// made and locked, exclusive while leftovers are looked for, so that a folder just made and not
// yet locked is never taken for a leftover. Without a readable folder the work runs unlocked.
template<typename Work>
void withFolderLock(const QString &folder, int mode, Work work)
{
    const int lock = isSaveFolder(folder) ? -1 : lockedFolder(folder, mode);
    work();
    if (lock >= 0)
        ::close(lock);
}

// Gives every folder of a tree owner read, write and search rights, so that it can be emptied.
void makeOwnerWritable(const QString &root)
{
    std::vector<QByteArray> pending{QFile::encodeName(root)};
    while (!pending.empty()) {
        const QByteArray path = pending.back();
        pending.pop_back();
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
            continue;
        if ((status.st_mode & S_IRWXU) != S_IRWXU)
            ::chmod(path.constData(), (status.st_mode & 07777) | S_IRWXU);
        DIR *folder = ::opendir(path.constData());
        if (!folder)
            continue;
        while (const dirent *entry = ::readdir(folder)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == ".." || (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN))
                continue;
            pending.push_back(path + '/' + name);
        }
        ::closedir(folder);
    }
}

bool removeTree(const QString &path)
{
    makeOwnerWritable(path);
    return QDir(path).removeRecursively();
}

// Moves an item to where nothing stands, never over something that appeared meanwhile.
bool moveToFreePlace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    return isUnsupported(errno) && !existsOrIsLink(to) && ::rename(source.constData(), target.constData()) == 0;
}

QString asidePath(const QString &folder, const QString &destination)
{
    return folder + QLatin1Char('/') + asideName(QFileInfo(destination).fileName());
}

// A save that replaces a folder in two steps and is cut short between them, or whose second step
// and the way back both failed, leaves the old version aside in its hidden folder and nothing at
// the destination: that old version is the document's only whole copy and goes back into its
// place. Answers where it stays when it is there and could not be put back, so that the
// leftover is kept.
std::optional<QString> putBackMovedAside(const QString &leftover, const QString &destination)
{
    const QString aside = asidePath(leftover, destination);
    if (existsOrIsLink(destination) || !existsOrIsLink(aside))
        return std::nullopt;
    if (!moveToFreePlace(aside, destination)) {
        foundation::Log::warning(QStringLiteral("Could not put back %1 (%2): it is kept in %3").arg(destination, systemError(), aside));
        return aside;
    }
    foundation::Log::info(QStringLiteral("Put back %1, which an interrupted save had moved aside").arg(destination));
    return std::nullopt;
}

// The hidden folders beside the document whose names start with the prefix and that no living
// process holds, each with its lock, taken while the document's folder is locked.
struct Leftover {
    QString path;
    int lock;
};

std::vector<Leftover> unheldFolders(const QString &folder, const QString &prefix)
{
    std::vector<Leftover> found;
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || name.size() != prefix.size() + savingSuffixLength)
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        const int lock = lockedFolder(path, LOCK_EX | LOCK_NB);
        if (lock >= 0)  // otherwise a living process saves there
            found.push_back({path, lock});
    }
    return found;
}

}  // namespace

SafeSaveLocation::SafeSaveLocation(const QString &destination)
    : m_destination(followedPath(destination))
{
    removeLeftovers(m_destination);
    const QFileInfo info(m_destination);
    withFolderLock(info.absolutePath(), LOCK_SH, [&] {
        // Hidden, so that file managers and the open panel do not show a half-written version.
        QTemporaryDir folder(info.absolutePath() + QLatin1Char('/') + hiddenPrefix(info)
                             + QString(savingSuffixLength, QLatin1Char('X')));
        if (!folder.isValid()) {
            m_error = folder.errorString();
            return;
        }
        folder.setAutoRemove(false);
        m_folder = folder.path();
        m_lock = lockedFolder(m_folder, LOCK_EX | LOCK_NB);
    });
    if (!m_folder.isEmpty())
        m_writingPath = m_folder + QLatin1Char('/') + info.fileName();
}

SafeSaveLocation::~SafeSaveLocation()
{
    if (!m_folder.isEmpty() && !removeTree(m_folder))
        foundation::Log::warning(QStringLiteral("Could not delete %1, left from saving %2").arg(m_folder, m_destination));
    if (m_lock >= 0)
        ::close(m_lock);
}

std::optional<QString> SafeSaveLocation::removeLeftovers(const QString &destination)
{
    const QFileInfo info(followedPath(destination));
    if (isSaveFolder(info.absolutePath()))
        return std::nullopt;
    const QString document = info.absoluteFilePath();
    std::vector<Leftover> saving;
    std::vector<Leftover> kept;
    withFolderLock(info.absolutePath(), LOCK_EX, [&] {
        saving = unheldFolders(info.absolutePath(), hiddenPrefix(info));
        kept = unheldFolders(info.absolutePath(), hiddenPrefix(info, keptMarker));
    });
    std::optional<QString> stillAside;
    for (const Leftover &leftover : saving) {
        const std::optional<QString> aside = putBackMovedAside(leftover.path, document);
        if (aside)
            stillAside = aside;
        else if (!removeTree(leftover.path))
            foundation::Log::warning(QStringLiteral("Could not delete %1, left from an interrupted save").arg(leftover.path));
        ::close(leftover.lock);
    }
    // A kept version goes only once it is back in place; beside a document that stands again it
    // stays for the person.
    for (const Leftover &leftover : kept) {
        const bool holdsMissingDocument = !existsOrIsLink(document) && existsOrIsLink(asidePath(leftover.path, document));
        if (const std::optional<QString> aside = putBackMovedAside(leftover.path, document))
            stillAside = aside;
        else if (holdsMissingDocument && !removeTree(leftover.path))
            foundation::Log::warning(QStringLiteral("Could not delete %1, left from a failed save").arg(leftover.path));
        ::close(leftover.lock);
    }
    return stillAside;
}

std::optional<QString> SafeSaveLocation::replaceDestination()
{
    if (m_writingPath.isEmpty())
        return m_error;
    if (!existsOrIsLink(m_writingPath))
        return QStringLiteral("Nothing was written.");
    syncTreeToDisk(m_writingPath);
    const bool replacing = existsOrIsLink(m_destination);
    const std::optional<mode_t> oldRights = replacing ? accessRights(m_destination) : std::nullopt;
    std::optional<QString> error = putInPlace(replacing);
    if (error)
        return error;
    // The new version gets the old one's access rights, which the person may have set.
    if (oldRights)
        ::chmod(QFile::encodeName(m_destination).constData(), *oldRights);
    syncToDisk(QFileInfo(m_destination).absolutePath());
    return std::nullopt;
}

// Swaps the new version with the old one in one step, after which the old version lies in the
// private folder and goes with it; where nothing stood, moves it there unless something appeared.
// Where the file system cannot do either, a plain rename is also one step, except over a folder.
std::optional<QString> SafeSaveLocation::putInPlace(bool replacing)
{
    const QByteArray from = QFile::encodeName(m_writingPath);
    const QByteArray to = QFile::encodeName(m_destination);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                    replacing ? RENAME_EXCHANGE : RENAME_NOREPLACE)
        == 0)
        return std::nullopt;
    if (isUnsupported(errno)) {
        const QFileInfo old(m_destination);
        if (replacing && old.isDir() && !old.isSymLink())
            return replaceFolderInTwoSteps();
        if (::rename(from.constData(), to.constData()) == 0)
            return std::nullopt;
    }
    const QString error = systemError();
    return replacing ? notReplaced(error, QStringLiteral("The earlier version is unchanged."))
                     : DocumentPresenter::localized(QStringLiteral("The new version could not be put at “%1” (%2)."))
                           .arg(m_destination, error);
}

// The old folder is moved aside into the private folder, and moved back when the new one cannot
// take its place. When neither can, the old folder stays aside: its folder is renamed so that no
// save takes it for a leftover of its own, and opening the document puts it back.
std::optional<QString> SafeSaveLocation::replaceFolderInTwoSteps()
{
    const QByteArray from = QFile::encodeName(m_writingPath);
    const QByteArray to = QFile::encodeName(m_destination);
    const QByteArray aside = QFile::encodeName(asidePath(m_folder, m_destination));
    if (::rename(to.constData(), aside.constData()) != 0)
        return notReplaced(systemError(), QStringLiteral("The earlier version is unchanged."));
    if (::rename(from.constData(), to.constData()) == 0)
        return std::nullopt;
    const QString error = systemError();
    if (::rename(aside.constData(), to.constData()) == 0)
        return notReplaced(error, QStringLiteral("The earlier version is back in its place."));
    const QString putBackError = systemError();
    // Inside the private folder of a save around this one nothing is kept: that save fails in
    // turn and its folder, with everything in it, goes; the document it replaces is untouched.
    if (isSaveFolder(QFileInfo(m_destination).absolutePath()))
        return notReplaced(error, QStringLiteral("The earlier version is unchanged."));
    QString kept = m_folder;
    kept.replace(kept.lastIndexOf(savingMarker), savingMarker.size(), keptMarker);
    if (::rename(QFile::encodeName(m_folder).constData(), QFile::encodeName(kept).constData()) != 0)
        kept = m_folder;
    m_folder.clear();
    const QString keptVersion = asidePath(kept, m_destination);
    foundation::Log::warning(QStringLiteral("The previous version of %1 is kept in %2").arg(m_destination, keptVersion));
    return DocumentPresenter::localized(
               QStringLiteral("The new version could not take the place of “%1” (%2), and the earlier version could not "
                              "be put back (%3). It is kept in “%4”; opening “%1” puts it back in its place."))
        .arg(m_destination, error, putBackError, keptVersion);
}

QString SafeSaveLocation::notReplaced(const QString &error, const QString &whereTheEarlierVersionIs) const
{
    return DocumentPresenter::localized(QStringLiteral("The new version could not take the place of “%1” (%2)."))
               .arg(m_destination, error)
        + QLatin1Char(' ') + DocumentPresenter::localized(whereTheEarlierVersionIs);
}

bool SafeSaveLocation::canReplace(const QString &destination)
{
    const QFileInfo info(followedPath(destination));
    if (!canCreateIn(info.absolutePath()))
        return false;
    // An existing item must be writable too: a locked or read-only document is not replaced
    // behind its owner's back, although its folder would allow it.
    return !info.exists() || ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) == 0;
}

bool SafeSaveLocation::canCreateIn(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

}  // namespace platform::appkit
