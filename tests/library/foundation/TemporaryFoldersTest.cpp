/*
 * Checks how random names are drawn and how temporary document folders are made, found and
 * replaced. The folder test is one sequence on the real file system: it fetches the root, puts
 * folders and files into it, searches them by extension and finally removes the root. Later steps
 * rely on what the earlier ones left on disk.
 */
#include "library/foundation/TemporaryDocumentFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using namespace QVXExtension;

TEST(RandomString, DrawsFromLettersAndDigitsAvoidingTakenNames)
{
    EXPECT_EQ(randomStringWithLength(0), QString());
    EXPECT_EQ(randomStringWithLength(-3), QString());
    const QRegularExpression alphabet(QStringLiteral("^[a-zA-Z0-9]{10}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString drawn = randomStringWithLength(10);
        EXPECT_TRUE(alphabet.match(drawn).hasMatch()) << drawn.toStdString();
        seen.insert(drawn);
    }
    // With 62 characters in ten places a repeat within 50 draws is practically impossible, so a
    // smaller set means the draw is not random enough.
    EXPECT_EQ(seen.size(), 50);

    // With one character, every name but one is taken: the draw must land on the free one.
    QStringList taken;
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ012345678");
    for (const QChar letter : letters)
        taken.append(QString(letter));
    EXPECT_EQ(randomStringWithLength(1, taken), QStringLiteral("9"));
}

TEST(TemporaryDocumentFolders, ArePrivateAndNeverReused)
{
    const auto root = tempDocumentFolder();
    ASSERT_TRUE(root);
    EXPECT_EQ(tempDocumentFolder(), root);
    // Masks out the owner's bits, so the comparison fails if group or others hold even one
    // permission.
    EXPECT_EQ(QFileInfo(*root).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup
                                                | QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());

    const QString extension = QStringLiteral("qvxtest");
    const auto first = tempDocumentFolderFor(extension);
    const auto second = tempDocumentFolderFor(extension);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(QFileInfo(*first).isDir());
    EXPECT_EQ(QFileInfo(*first).path(), *root);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-zA-Z0-9]{10}\\.qvxtest$")).match(QFileInfo(*first).fileName()).hasMatch());

    // Holds the extension only in the middle of its name and must not be found, while
    // Upper.QVXTEST must be, although its case differs.
    QFile other(*root + QStringLiteral("/note.QVXTEST.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    QFile upper(*root + QStringLiteral("/Upper.QVXTEST"));
    ASSERT_TRUE(upper.open(QIODevice::WriteOnly));
    QStringList found = tempDocumentsFor(extension);
    // The test relies on no order of the search results, so both lists are sorted before they are
    // compared.
    found.sort();
    QStringList expected{*first, *second, upper.fileName()};
    expected.sort();
    EXPECT_EQ(found, expected);

    // The whole private folder goes; the next use makes a new one.
    EXPECT_TRUE(QDir(*root).removeRecursively());
    const auto renewed = tempDocumentFolder();
    ASSERT_TRUE(renewed);
    EXPECT_TRUE(QFileInfo(*renewed).isDir());
    QDir(*renewed).removeRecursively();
}
