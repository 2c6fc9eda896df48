#include "platform/appkit/SafeSaveLocation.h"

#include "platform/foundation/Log.h"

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

// A link to a document is followed: the document it names is replaced, and the link stays.
QString followedPath(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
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

// The new version gets the old one's access rights, which the user may have set.
void copyAccessRights(const QString &from, const QString &to)
{
    struct stat old {};
    if (::lstat(QFile::encodeName(from).constData(), &old) == 0 && !S_ISLNK(old.st_mode))
        ::chmod(QFile::encodeName(to).constData(), old.st_mode & 07777);
}

}  // namespace

SafeSaveLocation::SafeSaveLocation(const QString &destination)
    : m_destination(followedPath(destination))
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
    if (!m_folder.isEmpty() && !QDir(m_folder).removeRecursively())
        foundation::Log::warning(QStringLiteral("Could not delete %1, left from saving %2").arg(m_folder, m_destination));
}

std::optional<QString> SafeSaveLocation::replaceDestination()
{
    if (m_writingPath.isEmpty())
        return m_error;
    if (!existsOrIsLink(m_writingPath))
        return QStringLiteral("Nothing was written.");
    syncTreeToDisk(m_writingPath);
    const bool replacing = existsOrIsLink(m_destination);
    if (replacing)
        copyAccessRights(m_destination, m_writingPath);
    std::optional<QString> error = putInPlace(replacing);
    if (!error)
        syncToDisk(QFileInfo(m_destination).absolutePath());
    return error;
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
        foundation::Log::warning(QStringLiteral("The previous version of %1 is kept in %2")
                                     .arg(m_destination, QFile::decodeName(aside)));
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
