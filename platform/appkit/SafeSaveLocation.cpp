#include "platform/appkit/SafeSaveLocation.h"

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

// The start of the names of the hidden folders saves of a document are written in; the
// document's name is cut so that the folder's name stays within the file system's limit.
QString savingPrefix(const QFileInfo &document)
{
    return QStringLiteral(".") + document.fileName().left(64) + QStringLiteral(".saving-");
}
constexpr int savingSuffixLength = 6;  // the Xs of the QTemporaryDir pattern

// Whether a folder is the hidden folder of a save: a document written inside one (a package
// writer's own safe replacement, nested in a document's save) has no leftovers beside it, and its
// folder is locked by the save around it for as long as that lives.
bool isSaveFolder(const QString &folder)
{
    const QString name = QFileInfo(folder).fileName();
    const qsizetype marker = name.lastIndexOf(QLatin1String(".saving-"));
    return name.startsWith(u'.') && marker > 0 && name.size() == marker + 8 + savingSuffixLength;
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

// A save that replaces a folder in two steps and is cut short between them leaves the old
// version aside in its hidden folder and nothing at the destination: that old version is the
// document's only whole copy and goes back into its place. False when it is there and could not
// be put back, so that the leftover is kept.
bool putBackMovedAside(const QString &leftover, const QString &destination)
{
    const QString aside = leftover + QLatin1Char('/') + asideName(QFileInfo(destination).fileName());
    if (existsOrIsLink(destination) || !existsOrIsLink(aside))
        return true;
    if (!moveToFreePlace(aside, destination)) {
        foundation::Log::warning(QStringLiteral("Could not put back %1: it is kept in %2").arg(destination, aside));
        return false;
    }
    foundation::Log::info(QStringLiteral("Put back %1, which an interrupted save had moved aside").arg(destination));
    return true;
}

}  // namespace

SafeSaveLocation::SafeSaveLocation(const QString &destination)
    : m_destination(followedPath(destination))
{
    removeLeftovers(m_destination);
    const QFileInfo info(m_destination);
    withFolderLock(info.absolutePath(), LOCK_SH, [&] {
        // Hidden, so that file managers and the open panel do not show a half-written version.
        QTemporaryDir folder(info.absolutePath() + QLatin1Char('/') + savingPrefix(info)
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

void SafeSaveLocation::removeLeftovers(const QString &destination)
{
    const QFileInfo info(followedPath(destination));
    if (isSaveFolder(info.absolutePath()))
        return;
    const QString prefix = savingPrefix(info);
    QStringList leftovers;
    std::vector<int> locks;
    withFolderLock(info.absolutePath(), LOCK_EX, [&] {
        const QStringList names = QDir(info.absolutePath()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (!name.startsWith(prefix) || name.size() != prefix.size() + savingSuffixLength)
                continue;
            const QString path = info.absolutePath() + QLatin1Char('/') + name;
            const int lock = lockedFolder(path, LOCK_EX | LOCK_NB);
            if (lock < 0)
                continue;  // a living process saves there
            leftovers.append(path);
            locks.push_back(lock);
        }
    });
    for (qsizetype i = 0; i < leftovers.size(); ++i) {
        if (putBackMovedAside(leftovers.at(i), info.absoluteFilePath()) && !removeTree(leftovers.at(i)))
            foundation::Log::warning(QStringLiteral("Could not delete %1, left from an interrupted save").arg(leftovers.at(i)));
        ::close(locks[size_t(i)]);
    }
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
    if (!isUnsupported(errno))
        return systemError();
    const QFileInfo old(m_destination);
    if (replacing && old.isDir() && !old.isSymLink())
        return replaceFolderInTwoSteps();
    if (::rename(from.constData(), to.constData()) == 0)
        return std::nullopt;
    return systemError();
}

// The old folder is moved aside into the private folder, and moved back when the new one cannot
// take its place.
std::optional<QString> SafeSaveLocation::replaceFolderInTwoSteps()
{
    const QByteArray from = QFile::encodeName(m_writingPath);
    const QByteArray to = QFile::encodeName(m_destination);
    const QByteArray aside = QFile::encodeName(m_folder + QLatin1Char('/') + asideName(QFileInfo(m_destination).fileName()));
    if (::rename(to.constData(), aside.constData()) != 0)
        return systemError();
    if (::rename(from.constData(), to.constData()) == 0)
        return std::nullopt;
    const QString error = systemError();
    if (::rename(aside.constData(), to.constData()) != 0) {
        // The old version's only copy: renamed so that no later save takes it for a leftover.
        QString kept = m_folder;
        kept.replace(kept.lastIndexOf(QStringLiteral(".saving-")), 8, QStringLiteral(".kept-"));
        if (::rename(QFile::encodeName(m_folder).constData(), QFile::encodeName(kept).constData()) != 0)
            kept = m_folder;
        foundation::Log::warning(QStringLiteral("The previous version of %1 is kept in %2")
                                     .arg(m_destination, kept + QLatin1Char('/') + asideName(QFileInfo(m_destination).fileName())));
        m_folder.clear();
    }
    return error;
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
