#include "platform/appkit/FollowedLocation.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::appkit {

FollowedLocation::~FollowedLocation()
{
    forget();
}

void FollowedLocation::forget()
{
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
}

void FollowedLocation::follow(const QString &path)
{
    forget();
    if (!path.isEmpty())
        m_handle = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
}

std::optional<QString> FollowedLocation::movedAwayFrom(const QString &path) const
{
    struct stat followed {};
    // A deleted item has no name left to go to.
    if (m_handle < 0 || ::fstat(m_handle, &followed) != 0 || followed.st_nlink == 0)
        return std::nullopt;
    struct stat named {};
    if (::stat(QFile::encodeName(path).constData(), &named) == 0 && named.st_dev == followed.st_dev
        && named.st_ino == followed.st_ino)
        return std::nullopt;
    // The system names what a handle is open on in the process's table of open files.
    const QString now = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(m_handle)).symLinkTarget();
    if (now.isEmpty() || !QFileInfo::exists(now))
        return std::nullopt;
    return now;
}

}  // namespace platform::appkit
