#pragma once

#include <QString>

#include <cstdint>

// Unpacks a ZIP archive from outside (a download) into an existing, empty folder. Every entry is
// checked before anything is written, and one bad entry refuses the whole archive: an absolute
// name, a ".." or "." component, an empty component, a backslash, a drive prefix, a NUL, a link,
// device, FIFO or socket entry, an encrypted entry, a name given twice, more entries or more
// bytes than the limits. Files are created beneath the folder's descriptor without following
// links, never replacing anything, with mode 0600 (folders 0700) and their dates; the byte limit
// counts what is actually inflated, not what the archive claims. What a refused or failed
// unpacking wrote stays in the folder: the caller removes the folder.
class VXZipUnpacker {
public:
    struct Limits {
        std::uint64_t entries = 10000;
        std::uint64_t bytes = std::uint64_t(512) * 1024 * 1024;
    };

    VXZipUnpacker() = default;
    explicit VXZipUnpacker(Limits limits) : m_limits(limits) {}

    // True when every entry was written; otherwise error() says why.
    bool unpack(const QString &archivePath, const QString &folder);
    QString error() const { return m_error; }

private:
    bool fail(const QString &reason);

    Limits m_limits;
    QString m_error;
};
