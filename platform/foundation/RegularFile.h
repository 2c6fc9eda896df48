#pragma once

#include <QByteArray>
#include <QString>

class QFile;

#include <optional>

namespace platform::foundation {

// Reads the whole of a file from outside that must be a regular file of at most a given size.
// Anything else is refused before a byte is read: a device such as /dev/zero never ends, and a
// named pipe without a writer would block the reader forever. A file that grows past the limit
// while it is read is refused too, so no reader ever holds more than the limit.
class RegularFile {
public:
    // The error, when there is one, says why without the path: "not a regular file".
    static std::optional<QByteArray> read(const QString &path, qint64 maximumSize, QString *error = nullptr);

    // Opens the file the QFile names for reading, once it is found to be a regular file (what a
    // link names counts), without waiting for a writer; for readers that take a device, such as
    // image readers. False, with the reason, otherwise.
    static bool open(QFile &file, QString *error = nullptr);
    // Whether the path names a regular file (what a link names counts), without opening it: for
    // readers that open files by their path themselves. The reason says what it is instead: "a
    // named pipe, not a regular file".
    static bool isRegular(const QString &path, QString *error = nullptr);
    // Copies a regular file to a new file, which must not exist yet. False, with the reason, when
    // the source is something else or the copy fails (nothing is left at the destination then).
    static bool copy(const QString &from, const QString &to, QString *error = nullptr);
};

}  // namespace platform::foundation
