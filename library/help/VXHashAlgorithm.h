#pragma once

#include <QString>
#include <QUrl>

class QFile;

// A 64-bit fingerprint of a movie file from its size and its first and last 64 KiB, without
// reading the rest of the file. Files smaller than 64 KiB, and files that cannot be opened,
// hash to (0, 0).
class VXHashAlgorithm {
public:
    struct Result {
        quint64 hash = 0;
        quint64 size = 0;
        friend bool operator==(const Result &, const Result &) = default;
    };

    // Reads the first block from the handle's current position.
    static Result hashForFile(QFile *handle);
    static Result hashForPath(const QString &path);
    static Result hashForURL(const QUrl &url);
    // Lower-case hexadecimal without leading zeros.
    static QString stringForHash(quint64 hash);
    static QString hashStringForPath(const QString &path);
};
