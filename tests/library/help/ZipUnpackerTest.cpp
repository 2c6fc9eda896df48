/*
 * Unpacks prepared archives into temporary folders and checks both what arrives and what must not.
 * Each Destination nests the target in an outer folder, so anything written beside the target can
 * be found. contentsOf lists what was written and modeOf reads the permissions. The tests cover
 * ordinary archives, refused ones, the limits on entries and bytes, and folders that already hold
 * something.
 */
#include "HelpTestFiles.h"

#include "library/help/VXZipUnpacker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Every path below the folder, relative to it.
QStringList contentsOf(const QString &folder)
{
    // Hidden and system entries are included so that dot files, dangling links and pipes are seen
    // too. The iterator promises no order, so the list is sorted for comparison.
    QStringList paths;
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        paths << QDir(folder).relativeFilePath(walk.next());
    paths.sort();
    return paths;
}

mode_t modeOf(const QString &path)
{
    // lstat describes a link itself and not its target. If the call fails, the zeroed structure
    // gives mode 0, which matches none of the expected permissions.
    struct stat info {};
    ::lstat(path.toLocal8Bit().constData(), &info);
    return info.st_mode;
}

// A destination folder inside an outer one, so that anything written beside it shows.
struct Destination {
    // Must stay before path, whose initializer uses it. Its destructor also removes what was
    // unpacked.
    QTemporaryDir outer;
    QString path = outer.path() + QStringLiteral("/unpacked");
    Destination() { QDir().mkpath(path); }
    QStringList outside() const
    {
        QStringList paths = contentsOf(outer.path());
        // The slash in "unpacked/" matters: a neighbour whose name merely begins with "unpacked"
        // is still reported.
        paths.removeIf([](const QString &p) { return p == QLatin1String("unpacked") || p.startsWith(QLatin1String("unpacked/")); });
        return paths;
    }
};

}  // namespace

TEST(ZipUnpacker, StoredAndDeflatedArchivesOfTheZipTool)
{
    for (const char *name : {"stored.zip", "deflated.zip"}) {
        Destination destination;
        VXZipUnpacker unpacker;
        ASSERT_TRUE(unpacker.unpack(helptest::archive(name), destination.path)) << name << ": " << unpacker.error().toStdString();
        EXPECT_EQ(contentsOf(destination.path),
                  QStringList({QStringLiteral("Movie"), QStringLiteral("Movie/Extras"), QStringLiteral("Movie/Extras/notes.txt"),
                               QStringLiteral("Movie/Movie.srt")}));
        const QString subtitle = destination.path + QStringLiteral("/Movie/Movie.srt");
        EXPECT_TRUE(helptest::readFile(subtitle).startsWith("1\n00:00:01,000 --> 00:00:02,000\nHello\n"));
        EXPECT_EQ(QFileInfo(subtitle).size(), 780);
        // The archive's set-id and executable bits are not kept; the date is.
        EXPECT_EQ(modeOf(subtitle) & 07777, 0600u);
        EXPECT_EQ(modeOf(destination.path + QStringLiteral("/Movie/Extras")) & 07777, 0700u);
        EXPECT_EQ(QFileInfo(subtitle).lastModified().toSecsSinceEpoch(), 1600000000) << name;
    }
}

TEST(ZipUnpacker, RefusesHostileArchivesWithoutWritingOutsideTheFolder)
{
    // Covers entry paths that leave the folder, links and special files, encrypted or repeated
    // entries, a false size, and files that are no ZIP archive at all.
    const char *hostile[] = {
        "with-link.zip",     "absolute.zip", "parent.zip",    "nested-parent.zip", "backslash.zip",
        "drive.zip",         "dot.zip",      "link-entry.zip", "fifo.zip",          "device.zip",
        "encrypted.zip",     "repeated.zip", "repeated-folder.zip", "nul.zip",       "bomb.zip",
        "not-a-zip.zip",     "subtitle.rar", "plain.srt",
    };
    for (const char *name : hostile) {
        Destination destination;
        VXZipUnpacker unpacker;
        EXPECT_FALSE(unpacker.unpack(helptest::archive(name), destination.path)) << name;
        EXPECT_FALSE(unpacker.error().isEmpty()) << name;
        EXPECT_EQ(destination.outside(), QStringList()) << name;
        // Refused by the names before a byte was written.
        if (QByteArray(name) != "bomb.zip") {
            // bomb.zip is excepted because its fault appears only while inflating, when part of
            // its file may already be written.
            EXPECT_EQ(contentsOf(destination.path), QStringList()) << name;
        }
    }
    // outside() sees just the temporary folder, so a file written to a fixed path elsewhere needs
    // its own check.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/quorvanta-escaped.txt")));
}

TEST(ZipUnpacker, LimitsCountEntriesAndTheBytesReallyInflated)
{
    // Limits holds the entry count and then the bytes, and both are inclusive. many.zip passes
    // with 20 entries allowed and fails with 19; truthful-big.zip passes with 2097152 bytes and
    // fails with one byte less. For bomb.zip the limit is a gigabyte, so what stops it is the size
    // its entry claims.
    struct {
        const char *name;
        VXZipUnpacker::Limits limits;
        bool unpacks;
    } cases[] = {
        {"many.zip", {20, 1024}, true},
        {"many.zip", {19, 1024}, false},
        {"many.zip", {20, 19}, false},  // twenty bytes
        {"truthful-big.zip", {10, 2 * 1024 * 1024}, true},
        {"truthful-big.zip", {10, 2 * 1024 * 1024 - 1}, false},
        // Claims a kilobyte and inflates to two megabytes: stopped on what was inflated.
        {"bomb.zip", {10, 1024 * 1024 * 1024}, false},
    };
    for (const auto &entry : cases) {
        Destination destination;
        VXZipUnpacker unpacker(entry.limits);
        EXPECT_EQ(unpacker.unpack(helptest::archive(entry.name), destination.path), entry.unpacks)
            << entry.name << " " << entry.limits.entries << " " << entry.limits.bytes;
        const QString bomb = destination.path + QStringLiteral("/zeros.bin");
        if (QByteArray(entry.name) == "bomb.zip") {
            // A missing file has size 0 here, so the check also holds when nothing was written.
            EXPECT_LE(QFileInfo(bomb).size(), 1024) << "no more written than the entry claimed";
        }
    }
}

TEST(ZipUnpacker, NeverWritesThroughOrOverWhatIsInTheFolder)
{
    Destination destination;
    // A link planted where the archive's folder goes is not followed.
    QTemporaryDir elsewhere;
    // The archive has a folder "Movie" of its own. Following the link would put its files into the
    // other folder, which has to stay empty.
    ASSERT_TRUE(QFile::link(elsewhere.path(), destination.path + QStringLiteral("/Movie")));
    VXZipUnpacker unpacker;
    EXPECT_FALSE(unpacker.unpack(helptest::archive("deflated.zip"), destination.path));
    EXPECT_EQ(contentsOf(elsewhere.path()), QStringList());

    Destination filled;
    // The file has the name of an entry in many.zip. Unpacking must fail and leave its content as
    // it was.
    helptest::writeFile(filled.path, QStringLiteral("f000.txt"), "mine");
    EXPECT_FALSE(unpacker.unpack(helptest::archive("many.zip"), filled.path));
    EXPECT_EQ(helptest::readFile(filled.path + QStringLiteral("/f000.txt")), QByteArray("mine"));
    // The destination has to exist already; unpack does not create it.
    EXPECT_FALSE(unpacker.unpack(helptest::archive("many.zip"), filled.path + QStringLiteral("/missing")));
}
