#include "platform/foundation/PrivateTemporaryDirectory.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::foundation {

namespace {

QString parentFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime;
    return QDir::tempPath();
}

QString folderPrefix()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Quorvanta") : name;
}

std::mutex folderMutex;
QString folder;
// The open file of this run's lock on its folder; -1 while there is none.
int ownerLock = -1;

const char *const ownerName = "/.owner";

void releaseOwnerLock()
{
    if (ownerLock >= 0)
        ::close(ownerLock);
    ownerLock = -1;
}

// Locks a new file and only then gives it the name a later run looks for, so that a named lock
// file is free only once its run is gone. Closed on exec: programs this one starts never hold it.
void lockAsOwner(const QString &path)
{
    releaseOwnerLock();
    const QByteArray locking = QFile::encodeName(path + QStringLiteral("/.owner-new"));
    const int file = ::open(locking.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0 || ::flock(file, LOCK_EX) != 0
        || ::rename(locking.constData(), QFile::encodeName(path + QLatin1String(ownerName)).constData()) != 0) {
        Log::warning(QStringLiteral("Could not mark the private temporary folder %1 as this run's because %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        if (file >= 0)
            ::close(file);
        return;
    }
    ownerLock = file;
}

// A folder a run of this user left, named as this program names its folders, whose owner's lock
// is free. Its lock is taken and kept open in `lock` while the folder goes.
bool isLeftByAnEndedRun(const QString &path, int &lock)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    lock = ::open(QFile::encodeName(path + QLatin1String(ownerName)).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0)
        return false;
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
        return true;
    ::close(lock);
    lock = -1;
    return false;
}

}  // namespace

std::optional<QString> PrivateTemporaryDirectory::path()
{
    const std::lock_guard<std::mutex> lock(folderMutex);
    // Made again when something removed it (a clean-up that empties it, a system temp sweep).
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    QByteArray pattern = QFile::encodeName(parentFolder() + QLatin1Char('/') + folderPrefix() + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr) {
        Log::warning(QStringLiteral("Could not create the private temporary folder in ") + parentFolder()
                     + QStringLiteral(" because ") + QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    folder = QFile::decodeName(pattern);
    lockAsOwner(folder);
    return folder;
}

void PrivateTemporaryDirectory::remove()
{
    const std::lock_guard<std::mutex> lock(folderMutex);
    if (folder.isEmpty())
        return;
    QDir(folder).removeRecursively();
    folder.clear();
    releaseOwnerLock();
}

QStringList PrivateTemporaryDirectory::removeFoldersOfEndedRuns()
{
    const std::lock_guard<std::mutex> lock(folderMutex);
    const QDir parent(parentFolder());
    // mkdtemp() puts six characters after the prefix.
    const QStringList names = parent.entryList({folderPrefix() + QStringLiteral("-??????")},
                                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    QStringList removed;
    for (const QString &name : names) {
        const QString path = parent.filePath(name);
        int ownersLock = -1;
        if (path == folder || !isLeftByAnEndedRun(path, ownersLock))
            continue;
        if (QDir(path).removeRecursively())
            removed.append(path);
        else
            Log::warning(QStringLiteral("Could not remove the temporary folder %1 of an ended run").arg(path));
        ::close(ownersLock);
    }
    return removed;
}

bool PrivateTemporaryDirectory::makePrivateFolder(const QString &path)
{
    const QString cleaned = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(cleaned).isDir())
        return true;
    const QString parent = QFileInfo(cleaned).path();
    if (parent != cleaned && !makePrivateFolder(parent))
        return false;
    return ::mkdir(QFile::encodeName(cleaned).constData(), 0700) == 0 || QFileInfo(cleaned).isDir();
}

}  // namespace platform::foundation
