/*
 * Checks a movie hash built from the file's size and the 64-bit words of its first and last 65536
 * bytes, through its path, URL and open-file entry points. A result pairs the hash with the size,
 * and both are zero where nothing can be hashed.
 */
#include "HelpTestFiles.h"

#include "library/help/VXHashAlgorithm.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(MovieHash, SizeAndFirstAndLastBlocks)
{
    QTemporaryDir folder;
    // At 100000 bytes the two blocks overlap and the shared bytes count twice: 2 x 8192 words give
    // the 16384.
    const struct {
        QByteArray content;
        VXHashAlgorithm::Result expected;
        const char *text;
    } cases[] = {
        {QByteArray(65535, '\1'), {0, 0}, "0"},               // too small to hash
        {QByteArray(65536, '\0'), {65536, 65536}, "10000"},  // the one block counts twice
        // 16384 words of 0x0101010101010101 plus the size, modulo 2^64.
        {QByteArray(100000, '\1'), {100000 + 16384 * 0x0101010101010101ull, 100000}, "404040404041c6a0"},
    };
    int index = 0;
    for (const auto &entry : cases) {
        const QString path = helptest::writeFile(folder.path(), QString::number(index++), entry.content);
        EXPECT_EQ(VXHashAlgorithm::hashForPath(path), entry.expected) << path.toStdString();
        EXPECT_EQ(VXHashAlgorithm::hashForURL(helptest::urlOf(path)), entry.expected);
        EXPECT_EQ(VXHashAlgorithm::hashStringForPath(path), QString::fromUtf8(entry.text));
    }
}

TEST(MovieHash, WordsAreLittleEndianAndTheMiddleIsNotRead)
{
    QTemporaryDir folder;
    QByteArray content(3 * 65536, '\0');
    content[0] = 1;                  // first word: 1
    content[65536 + 7] = '\x7F';     // in the middle: not read
    content[3 * 65536 - 8] = 2;      // last word: 2
    const QString path = helptest::writeFile(folder.path(), QStringLiteral("movie"), content);
    // 3 x 65536 = 196608 for the size, plus 1 and 2. The 0x7F would show up if the middle were
    // read.
    EXPECT_EQ(VXHashAlgorithm::hashForPath(path), (VXHashAlgorithm::Result{3 * 65536 + 1 + 2, 3 * 65536}));
}

TEST(MovieHash, MissingFilesAndHandles)
{
    EXPECT_EQ(VXHashAlgorithm::hashForPath(QStringLiteral("/nonexistent/movie.mov")), VXHashAlgorithm::Result{});
    EXPECT_EQ(VXHashAlgorithm::hashForFile(nullptr), VXHashAlgorithm::Result{});
    EXPECT_EQ(VXHashAlgorithm::stringForHash(0xABCull), QStringLiteral("abc"));

    // The first block is read from where the handle stands.
    QTemporaryDir folder;
    QByteArray content(65536 + 8, '\0');
    content[8] = 5;
    const QString path = helptest::writeFile(folder.path(), QStringLiteral("movie"), content);
    QFile handle(path);
    ASSERT_TRUE(handle.open(QIODevice::ReadOnly));
    ASSERT_TRUE(handle.seek(8));
    // The first block starts at the handle's position, 8, and the last at 65544 - 65536 = 8 as
    // well, so the 5 is added twice.
    EXPECT_EQ(VXHashAlgorithm::hashForFile(&handle), (VXHashAlgorithm::Result{65544 + 5 + 5, 65544}));
}
