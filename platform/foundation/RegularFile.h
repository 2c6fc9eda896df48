#pragma once

#include <QByteArray>
#include <QString>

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
};

}  // namespace platform::foundation
