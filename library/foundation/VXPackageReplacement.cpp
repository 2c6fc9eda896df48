#include "library/foundation/VXPackageReplacement.h"

#include "library/foundation/NSBundle+TemporaryFolders.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::foundation::Log;

namespace {

constexpr int randomNameLength = 10;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// A hidden name beside the package that no listing of packages picks up (it does not end with
// the package's extension) and that a person can still tell apart. The package's name is cut so
// that the whole name stays within the file system's limit.
QString hiddenSibling(const QString &packagePath, const QString &purpose)
{
    const QFileInfo package(packagePath);
    return package.absolutePath() + QStringLiteral("/.") + package.fileName().left(64) + QLatin1Char('.') + purpose
        + QLatin1Char('-') + QVXExtension::randomStringWithLength(randomNameLength);
}

// Made exclusively, so a name that already exists is drawn again and never taken over.
std::optional<QString> makeHiddenFolder(const QString &packagePath, QString *error)
{
    for (;;) {
        const QString path = hiddenSibling(packagePath, QStringLiteral("saving"));
        if (::mkdir(encoded(path).constData(), 0777) == 0)
            return path;
        if (errno != EEXIST) {
            *error = QStringLiteral("Could not create %1 because %2").arg(path, systemError());
            return std::nullopt;
        }
    }
}

// The new version gets the access rights of the version it replaces.
void takeOverPermissions(const QString &from, const QString &to)
{
    struct stat status {};
    if (::stat(encoded(from).constData(), &status) == 0)
        ::chmod(encoded(to).constData(), status.st_mode & 07777);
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
    if (S_ISREG(status.st_mode)) {
        QFile file(source);
        if (file.copy(destination))
            return true;
        *error = file.errorString();
        return false;
    }
    *error = QStringLiteral("not a file, folder or link");
    return false;
}

bool isUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

// Where the file system cannot exchange two names in one step, the old version is moved aside
// first and moved back when the new one cannot take its place.
bool replaceInTwoSteps(const QString &newVersion, const QString &package, QString *error)
{
    const QString aside = hiddenSibling(package, QStringLiteral("previous"));
    if (std::rename(encoded(package).constData(), encoded(aside).constData()) != 0) {
        *error = systemError();
        return false;
    }
    if (std::rename(encoded(newVersion).constData(), encoded(package).constData()) != 0) {
        *error = systemError();
        std::rename(encoded(aside).constData(), encoded(package).constData());
        return false;
    }
    // The caller deletes what stands at the new version's path: the old version.
    std::rename(encoded(aside).constData(), encoded(newVersion).constData());
    return true;
}

}  // namespace

VXPackageReplacement::VXPackageReplacement(const QString &packagePath)
    : m_packagePath(QDir::cleanPath(QFileInfo(packagePath).absoluteFilePath()))
{
    // A link to a package is followed: the package it names is replaced, the link stays.
    const QFileInfo package(m_packagePath);
    if (package.isSymLink() && package.exists())
        m_packagePath = package.canonicalFilePath();
    m_newVersion = makeHiddenFolder(m_packagePath, &m_failure);
    if (m_newVersion && QFileInfo(m_packagePath).isDir())
        takeOverPermissions(m_packagePath, *m_newVersion);
}

VXPackageReplacement::~VXPackageReplacement()
{
    if (m_newVersion && !m_committed)
        QDir(*m_newVersion).removeRecursively();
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
    if (!m_newVersion) {
        if (error)
            *error = m_failure;
        return false;
    }
    const QByteArray from = encoded(*m_newVersion);
    const QByteArray to = encoded(m_packagePath);
    const bool replacing = QFileInfo::exists(m_packagePath) || QFileInfo(m_packagePath).isSymLink();
    QString reason;
    bool done = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                            replacing ? RENAME_EXCHANGE : RENAME_NOREPLACE)
        == 0;
    if (!done && isUnsupported(errno)) {
        if (replacing) {
            done = replaceInTwoSteps(*m_newVersion, m_packagePath, &reason);
        } else {
            done = std::rename(from.constData(), to.constData()) == 0;
        }
    }
    if (!done) {
        if (error)
            *error = reason.isEmpty() ? systemError() : reason;
        return false;
    }
    m_committed = true;
    // What now stands at the new version's path is the old version, when there was one.
    if (replacing && !QDir(*m_newVersion).removeRecursively())
        Log::warning(QStringLiteral("Could not delete the previous version of %1 kept in %2").arg(m_packagePath, *m_newVersion));
    return true;
}
