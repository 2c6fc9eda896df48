/*
 * Unpacks a ZIP archive into an existing folder in two passes. The first turns every entry into a
 * checked PlannedEntry, so a refusal there leaves the folder untouched; the second creates folders
 * and files from that plan, and a failure there leaves behind what was already written. Paths are
 * walked from the root's descriptor one component at a time, without following links. Each failure
 * goes through fail, which stores the reason and returns false.
 */
#include "library/help/VXZipUnpacker.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSet>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A descriptor closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    // The source is left with -1, so exactly one object closes the descriptor.
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        if (this != &other) {
            // Closes the descriptor held so far, which is how descend lets go of each parent as it
            // steps into the child.
            reset();
            m_fd = other.m_fd;
            other.m_fd = -1;
        }
        return *this;
    }
    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

struct ArchiveCloser {
    // Discarding closes the archive without writing anything back, which suits one opened
    // read-only.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t *entry) const { zip_fclose(entry); }
};

// One checked entry: where it goes and what it is.
struct PlannedEntry {
    zip_uint64_t index = 0;
    QList<QByteArray> components;
    bool isFolder = false;
    zip_uint64_t size = 0;
    time_t modified = 0;
};

// Matches a letter followed by a colon, as in "C:file"; "ab:c" passes, since its second character
// is no colon.
bool isDrivePrefix(const QByteArray &name)
{
    return name.size() >= 2 && name.at(1) == ':' &&
           ((name.at(0) >= 'A' && name.at(0) <= 'Z') || (name.at(0) >= 'a' && name.at(0) <= 'z'));
}

// The components of a safe relative entry name, or none (empty list) when the name is unsafe.
QList<QByteArray> safeComponents(const QByteArray &name, bool isFolder)
{
    // The caller sets isFolder only for names ending in a slash, so the chop removes just that.
    // "docs/" gives the one component "docs"; without the chop the split would add an empty one
    // and the name would be refused.
    QByteArray relative = name;
    if (isFolder)
        relative.chop(1);
    if (relative.isEmpty() || relative.startsWith('/') || relative.contains('\\') || relative.contains('\0') ||
        isDrivePrefix(relative))
        return {};
    const QList<QByteArray> components = relative.split('/');
    for (const QByteArray &component : components) {
        // Such a name is refused as a whole, not tidied up: "a/../b" and "a//b" both yield the
        // empty list.
        if (component.isEmpty() || component == "." || component == "..")
            return {};
    }
    return components;
}

// True for an entry whose Unix mode (when the archive records one) is a plain file or folder.
bool isPlainFileOrFolder(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Only entries marked as Unix are read as carrying a file mode; for the others the name alone
    // tells a folder from a file.
    if (system != ZIP_OPSYS_UNIX)
        return true;
    // The mode sits in the upper 16 bits. An upper half of 0xA1FF masked with S_IFMT gives 0xA000,
    // a symbolic link, and is refused; 0x81A4 gives 0x8000, a plain file. A type of 0 means none
    // was recorded and is accepted.
    const mode_t type = mode_t(attributes >> 16) & S_IFMT;
    return type == 0 || type == S_IFREG || type == S_IFDIR;
}

// The folder reached from root through the first depth components, each made (0700) when
// missing when asked to; never through a link. Invalid when one cannot be opened.
FileDescriptor descend(int root, const QList<QByteArray> &components, qsizetype depth, bool make)
{
    // A duplicate, so that closing it on the first step leaves the caller's root open. With depth
    // 0 the result is this copy of the root.
    FileDescriptor folder(::dup(root));
    for (qsizetype level = 0; level < depth && folder.isValid(); ++level) {
        const char *name = components.at(level).constData();
        // A folder that exists already is fine, since an earlier entry may have made it. Whether
        // the existing name really is a folder is settled by the openat below, which fails on a
        // file or a link.
        if (make && ::mkdirat(folder.get(), name, 0700) != 0 && errno != EEXIST)
            return FileDescriptor();
        // The new descriptor is opened relative to the old one before the assignment closes the
        // old one.
        folder = FileDescriptor(::openat(folder.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return folder;
}

// The caller must make sure that size bytes exist from the given position; nothing is checked
// here.
quint64 littleEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint64 value = 0;
    // Goes from the last byte, the highest, to the first: the bytes 34 12 (hex) give 0x12 and then
    // 0x1234.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// Whether a name in the central directory holds a NUL byte; libzip shows one as a space, so the
// directory is read here. None when the directory is not where its end record says (the
// archive is then refused too).
std::optional<bool> centralNamesHoldNul(const QString &archivePath, zip_uint64_t entries)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The end record has 22 fixed bytes and a comment of at most 65535, so it must begin within
    // this tail.
    const qint64 tailSize = std::min<qint64>(file.size(), 22 + 65535);
    file.seek(file.size() - tailSize);
    const QByteArray tail = file.read(tailSize);
    const qsizetype end = tail.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > tail.size())
        return std::nullopt;
    const qint64 endRecord = file.size() - tailSize + end;
    quint64 directorySize = littleEndian(tail, end + 12, 4);
    // The directory is taken to end where the end record begins, so its start is found by
    // subtracting its size. The stored start offset serves only to detect ZIP64.
    qint64 directoryEnd = endRecord;
    // A field filled with ones says that the real value did not fit and stands in the ZIP64
    // record.
    if (directorySize == 0xFFFFFFFF || littleEndian(tail, end + 16, 4) == 0xFFFFFFFF || littleEndian(tail, end + 10, 2) == 0xFFFF) {
        // ZIP64: the locator before the end record gives the ZIP64 end record, which gives the size.
        if (end < 20 || !tail.mid(end - 20, 4).startsWith("PK\x06\x07"))
            return std::nullopt;
        // The locator is 20 bytes long and holds the record's position at its offset 8. A value
        // too large for a signed number turns negative and is refused.
        const qint64 record = qint64(littleEndian(tail, end - 20 + 8, 8));
        if (record < 0 || !file.seek(record))
            return std::nullopt;
        const QByteArray zip64End = file.read(56);
        if (zip64End.size() < 56 || !zip64End.startsWith("PK\x06\x06"))
            return std::nullopt;
        directorySize = littleEndian(zip64End, 40, 8);
        directoryEnd = record;
    }
    // The size is capped at 64 MiB before it is read into memory. This unsigned comparison comes
    // first, so the signed conversions after it cannot overflow.
    if (directorySize > quint64(64) * 1024 * 1024 || qint64(directorySize) > directoryEnd || !file.seek(directoryEnd - qint64(directorySize)))
        return std::nullopt;
    const QByteArray directory = file.read(qint64(directorySize));
    qsizetype at = 0;
    for (zip_uint64_t entry = 0; entry < entries; ++entry) {
        // Each directory entry starts with 46 fixed bytes and its own signature; a directory that
        // runs out early or goes out of step ends here.
        if (at + 46 > directory.size() || !directory.mid(at, 4).startsWith("PK\x01\x02"))
            return std::nullopt;
        const qsizetype nameLength = qsizetype(littleEndian(directory, at + 28, 2));
        const qsizetype extraLength = qsizetype(littleEndian(directory, at + 30, 2));
        const qsizetype commentLength = qsizetype(littleEndian(directory, at + 32, 2));
        // Only the name has to lie inside the buffer, as only the name is looked at.
        if (at + 46 + nameLength > directory.size())
            return std::nullopt;
        if (directory.mid(at + 46, nameLength).contains('\0'))
            return true;
        // With a name of 8 bytes, 4 extra bytes and no comment, the next entry begins 58 bytes
        // further on.
        at += 46 + nameLength + extraLength + commentLength;
    }
    return false;
}

void setModified(int fd, time_t modified)
{
    // 0 stands for an entry without a date; the file then keeps the time of its writing.
    if (modified <= 0)
        return;
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    ::futimens(fd, times);
}

}  // namespace

bool VXZipUnpacker::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

bool VXZipUnpacker::unpack(const QString &archivePath, const QString &folder)
{
    // Drops the reason of an earlier run, so after a success the text is empty.
    m_error.clear();
    int openError = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(archivePath.toLocal8Bit().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive)
        return fail(QStringLiteral("not a readable ZIP archive (libzip error %1)").arg(openError));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // The sign is tested before the conversion, since a negative count would become a huge
    // unsigned one.
    if (count < 0 || zip_uint64_t(count) > m_limits.entries)
        return fail(QStringLiteral("%1 entries, more than %2").arg(count).arg(m_limits.entries));

    const std::optional<bool> nul = centralNamesHoldNul(archivePath, zip_uint64_t(count));
    if (!nul)
        return fail(QStringLiteral("the central directory cannot be read"));
    if (*nul)
        return fail(QStringLiteral("an entry name holds a NUL"));

    // Every entry is checked before the first byte is written.
    std::vector<PlannedEntry> plan;
    QSet<QByteArray> names;
    zip_uint64_t declaredBytes = 0;
    for (zip_uint64_t index = 0; index < zip_uint64_t(count); ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Raw encoding returns the name bytes as stored, so the checks and the later file creation
        // work on the same bytes.
        if (zip_stat_index(archive.get(), index, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            return fail(QStringLiteral("entry %1 cannot be read").arg(index));
        const QByteArray name(stat.name);
        PlannedEntry entry;
        entry.index = index;
        entry.isFolder = name.endsWith('/');
        entry.components = safeComponents(name, entry.isFolder);
        if (entry.components.isEmpty())
            return fail(QStringLiteral("unsafe entry name \"%1\"").arg(QString::fromUtf8(name)));
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return fail(QStringLiteral("encrypted entry \"%1\"").arg(QString::fromUtf8(name)));
        if (!isPlainFileOrFolder(archive.get(), index))
            return fail(QStringLiteral("entry \"%1\" is a link or special file").arg(QString::fromUtf8(name)));
        const QByteArray path = entry.components.join('/');
        // Compared without the trailing slash, so a file "a" and a folder "a/" clash as well.
        if (names.contains(path))
            return fail(QStringLiteral("entry \"%1\" given twice").arg(QString::fromUtf8(path)));
        names.insert(path);
        // An entry without a stated size counts as 0, and the second pass then refuses it as soon
        // as it yields a byte.
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        declaredBytes += entry.size;
        // The single size is tested besides the sum, because a huge one could wrap the unsigned
        // sum round to a small number.
        if (entry.size > m_limits.bytes || declaredBytes > m_limits.bytes)
            return fail(QStringLiteral("more than %1 bytes").arg(m_limits.bytes));
        entry.modified = (stat.valid & ZIP_STAT_MTIME) ? stat.mtime : 0;
        plan.push_back(std::move(entry));
    }

    // Opened only after the whole plan has passed. The folder must exist, and it must not itself
    // be a link.
    FileDescriptor root(::open(folder.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!root.isValid())
        return fail(QStringLiteral("the folder cannot be opened: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));

    std::uint64_t inflated = 0;
    std::vector<char> buffer(64 * 1024);
    for (const PlannedEntry &entry : plan) {
        const QString shownName = QString::fromUtf8(entry.components.join('/'));
        // For the file "a/b/c.txt" the depth is 2, so "a" and "a/b" are made even if the archive
        // has no entries for them. For the folder "a/b/" it is also 2, which includes the folder
        // itself, so nothing is left to do for it.
        const qsizetype folderDepth = entry.isFolder ? entry.components.size() : entry.components.size() - 1;
        const FileDescriptor parent = descend(root.get(), entry.components, folderDepth, true);
        if (!parent.isValid())
            return fail(QStringLiteral("the folder of \"%1\" cannot be made").arg(shownName));
        if (entry.isFolder)
            continue;

        // With O_EXCL an existing file is never overwritten; it makes the unpacking fail.
        FileDescriptor file(::openat(parent.get(), entry.components.last().constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.isValid())
            return fail(QStringLiteral("\"%1\" cannot be created: %2").arg(shownName, QString::fromLocal8Bit(std::strerror(errno))));
        std::unique_ptr<zip_file_t, EntryCloser> source(zip_fopen_index(archive.get(), entry.index, 0));
        if (!source)
            return fail(QStringLiteral("\"%1\" cannot be read").arg(shownName));
        std::uint64_t written = 0;
        for (;;) {
            const zip_int64_t read = zip_fread(source.get(), buffer.data(), buffer.size());
            if (read < 0)
                return fail(QStringLiteral("\"%1\" is damaged").arg(shownName));
            if (read == 0)
                break;
            // Both totals are raised before the write, so a chunk that goes too far is refused
            // without reaching the disk. An entry declared as 10 bytes that yields 11 fails here.
            written += std::uint64_t(read);
            inflated += std::uint64_t(read);
            // What the entry claimed is not trusted: the bytes really inflated are counted.
            if (written > entry.size || inflated > m_limits.bytes)
                return fail(QStringLiteral("\"%1\" inflates past its size or the limit").arg(shownName));
            // A write may take fewer bytes than offered, so the rest is offered again; an
            // interrupted call is repeated from the same place.
            for (zip_int64_t done = 0; done < read;) {
                const ssize_t result = ::write(file.get(), buffer.data() + done, size_t(read - done));
                if (result < 0) {
                    if (errno == EINTR)
                        continue;
                    return fail(QStringLiteral("\"%1\" cannot be written: %2").arg(shownName, QString::fromLocal8Bit(std::strerror(errno))));
                }
                done += result;
            }
        }
        // Set after the last write, which would otherwise replace the date with the current time.
        setModified(file.get(), entry.modified);
    }
    // Folder dates last: writing their files changed them.
    for (auto entry = plan.rbegin(); entry != plan.rend(); ++entry) {
        if (!entry->isFolder)
            continue;
        // Nothing is created any more. A folder that cannot be opened now just keeps its date, and
        // the unpacking still counts as successful.
        const FileDescriptor folderFd = descend(root.get(), entry->components, entry->components.size(), false);
        if (folderFd.isValid())
            setModified(folderFd.get(), entry->modified);
    }
    return true;
}
