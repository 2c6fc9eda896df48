#include "platform/foundation/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::foundation {

namespace {

std::nullopt_t fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

bool refuse(QString *error, const QString &reason)
{
    fail(error, reason);
    return false;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Closes the descriptor however reading ends, unless it is handed on.
struct OpenFile {
    int descriptor;
    ~OpenFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    int release() { return std::exchange(descriptor, -1); }
};

// Writes all the bytes. A volume that runs out of room takes a part first, without a reason; the
// write of the rest then fails with it ("No space left on device").
bool writeWhole(QFile &file, const char *bytes, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(bytes, size);
        if (written <= 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

// What an item that is no regular file is, for the reason given.
QString notRegular(mode_t mode)
{
    const char *kind = S_ISDIR(mode) ? "a folder" : S_ISFIFO(mode) ? "a named pipe" : S_ISSOCK(mode) ? "a socket"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device" : "something else";
    return QStringLiteral("%1, not a regular file").arg(QLatin1String(kind));
}

// The file open for reading once it is found to be regular, without waiting: opening a named
// pipe for reading would otherwise wait for a writer. Blocking reads from then on. The size
// goes into `size`.
std::optional<int> openRegular(const QString &path, qint64 *size, QString *error)
{
    OpenFile file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.descriptor < 0)
        return fail(error, systemError());
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0)
        return fail(error, systemError());
    if (!S_ISREG(status.st_mode))
        return fail(error, notRegular(status.st_mode));
    ::fcntl(file.descriptor, F_SETFL, ::fcntl(file.descriptor, F_GETFL) & ~O_NONBLOCK);
    *size = status.st_size;
    return file.release();
}

}  // namespace

bool RegularFile::isRegular(const QString &path, QString *error)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return refuse(error, systemError());
    if (!S_ISREG(status.st_mode))
        return refuse(error, notRegular(status.st_mode));
    return true;
}

bool RegularFile::open(QFile &file, QString *error)
{
    qint64 size = 0;
    const std::optional<int> descriptor = openRegular(file.fileName(), &size, error);
    if (!descriptor)
        return false;
    if (file.open(*descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(*descriptor);
    return refuse(error, file.errorString());
}

bool RegularFile::copy(const QString &from, const QString &to, QString *error)
{
    QFile source(from);
    if (!open(source, error))
        return false;
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return refuse(error, target.errorString());
    char buffer[64 * 1024];
    for (;;) {
        const qint64 count = source.read(buffer, sizeof buffer);
        // The last bytes may wait in the file's buffer: a volume that has no room for them fails
        // the flush, and the copy with it.
        const bool written = count > 0 ? writeWhole(target, buffer, count) : count == 0 && target.flush();
        if (!written) {
            const QString reason = count < 0 ? source.errorString() : target.errorString();
            target.remove();
            return refuse(error, reason);
        }
        if (count == 0)
            return true;
    }
}

std::optional<QByteArray> RegularFile::read(const QString &path, qint64 maximumSize, QString *error)
{
    qint64 size = 0;
    const std::optional<int> opened = openRegular(path, &size, error);
    if (!opened)
        return std::nullopt;
    const OpenFile file{*opened};
    const QString tooLarge = QStringLiteral("larger than %1 bytes").arg(maximumSize);
    if (size > maximumSize)
        return fail(error, tooLarge);

    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return fail(error, systemError());
        if (count == 0)
            return bytes;
        if (bytes.size() + count > maximumSize)
            return fail(error, tooLarge);
        bytes.append(buffer, count);
    }
}

}  // namespace platform::foundation
