#include "Tessarine/foundation/FileManagerExtension.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::foundation::Bundle;
using platform::foundation::Log;
using platform::foundation::PrivateTemporaryDirectory;

namespace Tessarine {

namespace {

const QString nameAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

QString joined(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

bool existsAt(const QString &path)
{
    // A dangling link is something too: nothing may be created through it.
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Names in the platform's listing order, hidden ones included.
std::optional<QStringList> listing(const QString &folder)
{
    const QDir directory(folder);
    if (!directory.exists())
        return std::nullopt;
    return directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}

[[noreturn]] void fail(const QString &what, const QString &path)
{
    const int code = errno;
    throw FileError(what + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(code)) + QLatin1Char(')'), path,
                    code);
}

// A new file with the source's contents and permissions: cloned where the volume can share
// storage copy-on-write, copied byte by byte otherwise. Never a hard link: the program may write
// into its copy, and that must not reach the user's original.
void copyFile(const QString &source, const QString &destination, mode_t mode)
{
    const int input = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (input < 0)
        fail(QStringLiteral("Could not open the file to copy"), source);
    const int output = ::open(QFile::encodeName(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              mode & 07777);
    if (output < 0) {
        const int code = errno;
        ::close(input);
        errno = code;
        fail(QStringLiteral("Could not create the copy"), destination);
    }
    bool copied = ::ioctl(output, FICLONE, input) == 0;
    if (!copied) {
        char buffer[1 << 16];
        ssize_t count = 0;
        while ((count = ::read(input, buffer, sizeof buffer)) > 0) {
            for (ssize_t written = 0; written < count;) {
                const ssize_t step = ::write(output, buffer + written, size_t(count - written));
                if (step < 0 && errno != EINTR) {
                    count = -1;
                    break;
                }
                written += step > 0 ? step : 0;
            }
            if (count < 0)
                break;
        }
        copied = count == 0;
    }
    const int code = errno;
    ::close(input);
    if (::close(output) != 0)
        copied = false;
    if (!copied) {
        ::unlink(QFile::encodeName(destination).constData());
        errno = code;
        fail(QStringLiteral("Could not copy the file"), destination);
    }
}

void copyItem(const QString &source, const QString &destination)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(source).constData(), &status) != 0)
        fail(QStringLiteral("Could not read the item to copy"), source);
    if (S_ISLNK(status.st_mode)) {
        const QByteArray stored = QFile::encodeName(source);
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(stored.constData(), buffer, sizeof buffer - 1);
        if (length < 0)
            fail(QStringLiteral("Could not read the link"), source);
        buffer[length] = '\0';
        if (::symlink(buffer, QFile::encodeName(destination).constData()) != 0)
            fail(QStringLiteral("Could not create the link"), destination);
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        if (::mkdir(QFile::encodeName(destination).constData(), status.st_mode & 07777) != 0)
            fail(QStringLiteral("Could not create the folder"), destination);
        const std::optional<QStringList> names = listing(source);
        if (!names)
            fail(QStringLiteral("Could not list the folder"), source);
        for (const QString &name : *names)
            copyItem(joined(source, name), joined(destination, name));
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        errno = ENOTSUP;
        fail(QStringLiteral("Only files, folders and links can be copied"), source);
    }
    copyFile(source, destination, status.st_mode);
}

bool isFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

}  // namespace

QString processTemporaryDirectory()
{
    return PrivateTemporaryDirectory::path().value_or(QDir::tempPath());
}

QString randomHexTag()
{
    // The low 32 bits of a random whole number below 2 to the power 63.
    const quint64 number = QRandomGenerator::system()->generate64() & 0x7fffffffffffffffULL;
    return QStringLiteral("%1").arg(quint32(number & 0xffffffffULL), 8, 16, QLatin1Char('0')).toUpper();
}

QString tempAppDirectory()
{
    QString name = Bundle::main().bundleIdentifier();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    const QString folder = joined(processTemporaryDirectory(), name);
    PrivateTemporaryDirectory::makePrivateFolder(folder);  // a failure shows when the folder is used
    return folder;
}

QString randomFilename(int length, const QString &pathExtension, const QStringList &notInArray)
{
    const auto draw = [&] {
        QString name;
        for (int index = 0; index < length; ++index)
            name += nameAlphabet.at(int(QRandomGenerator::system()->generate() % quint32(nameAlphabet.size())));
        if (!pathExtension.isEmpty())
            name += QLatin1Char('.') + pathExtension;
        return name;
    };
    QString name = draw();
    while (notInArray.contains(name))
        name = draw();
    return name;
}

QString tempFile(const QString &extension)
{
    const QString folder = tempAppDirectory();
    const std::optional<QStringList> names = listing(folder);
    if (!names) {
        Log::warning(QStringLiteral("Could not get contents of Temporary App Directory"));
        // Handing back the folder itself would let a caller that deletes "its file" delete the
        // whole folder: give a fresh name that nothing holds instead.
        QString path;
        do
            path = joined(folder, randomFilename(10, extension));
        while (existsAt(path));
        return path;
    }
    return joined(folder, randomFilename(10, extension, *names));
}

QString tempDirectoryWithExtension(const QString &extension)
{
    const QString path = tempFile(extension);
    PrivateTemporaryDirectory::makePrivateFolder(path);
    return path;
}

std::optional<QString> uniqueFilename(const QString &wantedPath, int digits)
{
    const QFileInfo wanted(wantedPath);
    const QString folder = wanted.path();
    const QString base = wanted.completeBaseName();
    const QString extension = wanted.suffix();
    const auto candidate = [&](const QString &number) {
        // Plain concatenation: a "%" in a name stays a "%".
        return joined(folder, base + number + QLatin1Char('.') + extension);
    };
    if (!existsAt(candidate(QString())))
        return candidate(QString());
    for (int number = 2; number <= 1000; ++number) {
        const QString path = candidate(QStringLiteral("%1").arg(number, std::max(digits, 0), 10, QLatin1Char('0')));
        if (!existsAt(path))
            return path;
    }
    return std::nullopt;
}

void linkOrCopyItem(const QString &sourcePath, const QString &destinationPath)
{
    if (isFolder(sourcePath) && isFolder(destinationPath)) {
        const std::optional<QStringList> names = listing(sourcePath);
        if (!names) {
            errno = EACCES;
            fail(QStringLiteral("Could not list the folder"), sourcePath);
        }
        for (const QString &name : *names)
            linkOrCopyItem(joined(sourcePath, name), joined(destinationPath, name));
        return;
    }
    copyItem(sourcePath, destinationPath);
}

void removeFilesInFolderAtURL(const QString &folderPath)
{
    const std::optional<QStringList> names = listing(folderPath);
    if (!names)
        return;
    for (const QString &name : *names) {
        const QString path = joined(folderPath, name);
        // A link is removed itself, never what it points at.
        if (isFolder(path))
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

void touch(const QString &path)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        Log::warning(QStringLiteral("Could not touch file, because ") + QString::fromLocal8Bit(std::strerror(errno)));
}

std::optional<QString> URLForFileAt(const QString &folderPath, const QString &fileName, const QStringList &extensions)
{
    const std::optional<QStringList> names = listing(folderPath);
    if (!names)
        return std::nullopt;
    for (const QString &name : *names) {
        const QFileInfo info(name);
        if (info.completeBaseName() == fileName && extensions.contains(info.suffix()))
            return joined(folderPath, name);
    }
    return std::nullopt;
}

QStringList urlForFiles(const QString &folderPath, const QString &prefix, const QString &pathExtension,
                        int maxExtraCharacters)
{
    QStringList found;
    const std::optional<QStringList> names = listing(folderPath);
    if (!names)
        return found;
    for (const QString &name : *names) {
        const QFileInfo info(name);
        const QString base = info.completeBaseName();
        if (info.suffix().compare(pathExtension, Qt::CaseInsensitive) == 0 && base.startsWith(prefix)
            && base.size() - prefix.size() < maxExtraCharacters)
            found.append(joined(folderPath, name));
    }
    return found;
}

QString URLByReplacingPathExtension(const QString &path, const QString &pathExtension)
{
    const QFileInfo info(path);
    const QString stem = info.suffix().isEmpty() ? path : path.chopped(info.suffix().size() + 1);
    return pathExtension.isEmpty() ? stem : stem + QLatin1Char('.') + pathExtension;
}

QString replacing(const QString &path, const QString &lastPathComponent)
{
    return joined(QFileInfo(path).path(), lastPathComponent);
}

QString temporary(const std::optional<QString> &pathExtension)
{
    const QString folder = processTemporaryDirectory();
    QString path;
    do {
        QString name = randomHexTag();
        if (pathExtension && !pathExtension->isEmpty())
            name += QLatin1Char('.') + *pathExtension;
        path = joined(folder, name);
    } while (existsAt(path));
    return path;
}

std::optional<QDateTime> fileCreationDate(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    const QDateTime created = info.birthTime();
    if (!created.isValid())
        return std::nullopt;
    return created;
}

}  // namespace Tessarine
