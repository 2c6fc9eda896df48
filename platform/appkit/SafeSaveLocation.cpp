#include "platform/appkit/SafeSaveLocation.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::appkit {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Swaps two paths in one step. Where the file system cannot exchange, a file is renamed over
// the old one (also one step); a folder is moved aside first and moved back when the new one
// cannot take its place.
std::optional<QString> exchange(const QString &newItem, const QString &destination, const QString &aside)
{
    const QByteArray from = QFile::encodeName(newItem);
    const QByteArray to = QFile::encodeName(destination);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return std::nullopt;
    if (errno != EINVAL && errno != ENOSYS)
        return systemError();
    const QFileInfo old(destination);
    if (!old.isDir() || old.isSymLink()) {
        if (::rename(from.constData(), to.constData()) == 0)
            return std::nullopt;
        return systemError();
    }
    const QByteArray asideName = QFile::encodeName(aside);
    if (::rename(to.constData(), asideName.constData()) != 0)
        return systemError();
    if (::rename(from.constData(), to.constData()) != 0) {
        const QString error = systemError();
        ::rename(asideName.constData(), to.constData());
        return error;
    }
    return std::nullopt;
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

// The new version gets the old one's access rights, which the user may have set.
void copyAccessRights(const QString &from, const QString &to)
{
    struct stat old {};
    if (::lstat(QFile::encodeName(from).constData(), &old) == 0 && !S_ISLNK(old.st_mode))
        ::chmod(QFile::encodeName(to).constData(), old.st_mode & 07777);
}

}  // namespace

SafeSaveLocation::SafeSaveLocation(const QString &destination)
    : m_destination(QFileInfo(destination).absoluteFilePath())
{
    const QFileInfo info(m_destination);
    // Hidden, so that file managers and the open panel do not show a half-written version. The
    // document's name is cut so that the folder's name stays within the file system's limit.
    QTemporaryDir folder(info.absolutePath() + QStringLiteral("/.") + info.fileName().left(64)
                         + QStringLiteral(".saving-XXXXXX"));
    if (!folder.isValid()) {
        m_error = folder.errorString();
        return;
    }
    folder.setAutoRemove(false);
    m_folder = folder.path();
    m_writingPath = m_folder + QLatin1Char('/') + info.fileName();
}

SafeSaveLocation::~SafeSaveLocation()
{
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

std::optional<QString> SafeSaveLocation::replaceDestination()
{
    if (m_writingPath.isEmpty())
        return m_error;
    if (!QFileInfo::exists(m_writingPath) && !QFileInfo(m_writingPath).isSymLink())
        return QStringLiteral("Nothing was written.");
    syncTreeToDisk(m_writingPath);
    std::optional<QString> error;
    if (!QFileInfo::exists(m_destination) && !QFileInfo(m_destination).isSymLink()) {
        if (::rename(QFile::encodeName(m_writingPath).constData(), QFile::encodeName(m_destination).constData()) != 0)
            error = systemError();
    } else {
        copyAccessRights(m_destination, m_writingPath);
        // After the swap the old version lies in the private folder and goes with it.
        error = exchange(m_writingPath, m_destination, m_writingPath + QStringLiteral(".previous"));
    }
    if (!error)
        syncToDisk(QFileInfo(m_destination).absolutePath());
    return error;
}

bool SafeSaveLocation::canReplace(const QString &destination)
{
    const QFileInfo info(destination);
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
