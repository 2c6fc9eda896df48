#include "platform/foundation/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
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

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Closes the descriptor however reading ends.
struct OpenFile {
    int descriptor;
    ~OpenFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

}  // namespace

std::optional<QByteArray> RegularFile::read(const QString &path, qint64 maximumSize, QString *error)
{
    // Without waiting: opening a named pipe for reading would otherwise wait for a writer.
    const OpenFile file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.descriptor < 0)
        return fail(error, systemError());
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0)
        return fail(error, systemError());
    if (!S_ISREG(status.st_mode))
        return fail(error, QStringLiteral("not a regular file"));
    const QString tooLarge = QStringLiteral("larger than %1 bytes").arg(maximumSize);
    if (status.st_size > maximumSize)
        return fail(error, tooLarge);
    ::fcntl(file.descriptor, F_SETFL, ::fcntl(file.descriptor, F_GETFL) & ~O_NONBLOCK);

    QByteArray bytes;
    bytes.reserve(qsizetype(status.st_size));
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
