#include "library/foundation/VXPackageReplacement.h"

#include "platform/foundation/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

bool linkItem(const QString &source, const QString &destination, QString *error)
{
    const QByteArray from = encoded(source);
    const QByteArray to = encoded(destination);
    struct stat status {};
    if (::lstat(from.constData(), &status) != 0) {
        *error = systemError();
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        if (::mkdir(to.constData(), status.st_mode & 07777) != 0) {
            *error = systemError();
            return false;
        }
        const QStringList names =
            QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (!linkItem(source + QLatin1Char('/') + name, destination + QLatin1Char('/') + name, error))
                return false;
        }
        return true;
    }
    // Without AT_SYMLINK_FOLLOW a symbolic link is linked as a link, never followed.
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0) == 0)
        return true;
    if (S_ISLNK(status.st_mode)) {
        QByteArray target(qMax<qint64>(status.st_size, 0) + 1, '\0');
        const ssize_t length = ::readlink(from.constData(), target.data(), target.size());
        if (length < 0 || length >= target.size() || ::symlink(target.left(length).constData(), to.constData()) != 0) {
            *error = systemError();
            return false;
        }
        return true;
    }
    // Where the volume takes no links (a FAT stick): a copy, which leaves nothing when it fails.
    if (S_ISREG(status.st_mode))
        return platform::foundation::RegularFile::copy(source, destination, error);
    *error = QStringLiteral("not a file, folder or link");
    return false;
}

}  // namespace

VXPackageReplacement::VXPackageReplacement(const QString &packagePath)
    : m_packagePath(QDir::cleanPath(QFileInfo(packagePath).absoluteFilePath()))
    , m_location(m_packagePath)
{
    const QString newVersion = m_location.writingPath();
    if (newVersion.isEmpty())
        m_failure = QStringLiteral("Could not create a folder beside %1 because %2").arg(m_packagePath, m_location.errorString());
    else if (::mkdir(encoded(newVersion).constData(), 0777) != 0)
        m_failure = QStringLiteral("Could not create %1 because %2").arg(newVersion, systemError());
}

bool VXPackageReplacement::keep(const QString &name, QString *error)
{
    QString reason;
    if (linkItem(m_packagePath + QLatin1Char('/') + name, newVersionPath() + QLatin1Char('/') + name, &reason))
        return true;
    if (error)
        *error = reason;
    return false;
}

bool VXPackageReplacement::commit(QString *error)
{
    const std::optional<QString> failure = isReady() ? m_location.replaceDestination() : m_failure;
    if (failure && error)
        *error = *failure;
    return !failure;
}
