// Feeds arbitrary archives to the ZIP unpacker. It may refuse them; whatever it does, nothing may
// appear outside its folder, and nothing inside may be a link, a device or a FIFO, or carry
// set-id, sticky or executable bits. Seeds: the archives of tests/library/help/data/archives.
#include "fuzz/RunFolder.h"
#include "library/help/VXZipUnpacker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkTree(const QString &outer, const QString &folder)
{
    QDirIterator beside(outer, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (beside.hasNext()) {
        const QString path = beside.next();
        if (path != folder && path != outer + QStringLiteral("/archive.zip"))
            std::abort();  // written outside the folder
    }
    QDirIterator inside(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (inside.hasNext()) {
        struct stat info {};
        if (::lstat(inside.next().toLocal8Bit().constData(), &info) != 0)
            std::abort();
        const bool plain = S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
        if (!plain || (info.st_mode & (S_ISUID | S_ISGID | S_ISVTX)) || (S_ISREG(info.st_mode) && (info.st_mode & 0111)))
            std::abort();
    }
}

}  // namespace

// Whatever the code under test writes stays in the run's own folder (see RunFolder.h).
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::keepWritesInRunFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir outer;
    const QString archive = outer.path() + QStringLiteral("/archive.zip");
    const QString folder = outer.path() + QStringLiteral("/unpacked");
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return 0;
    file.close();
    QDir().mkpath(folder);
    VXZipUnpacker unpacker(VXZipUnpacker::Limits{1000, 16 * 1024 * 1024});
    unpacker.unpack(archive, folder);
    checkTree(outer.path(), folder);
    return 0;
}
