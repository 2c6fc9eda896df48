#include "Tessarine/foundation/FileManagerExtension.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Tessarine;
using platform::foundation::LogCapture;

namespace {

void writeFile(const QString &path, const QByteArray &contents = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

mode_t permissions(const QString &path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

QStringList sortedNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(RandomFilename, LengthExtensionAndAvoidedNames)
{
    EXPECT_EQ(randomFilename(0, ""), "");
    EXPECT_EQ(randomFilename(0, "png"), ".png");
    EXPECT_TRUE(QRegularExpression("^[a-zA-Z0-9]{10}\\.jpg$").match(randomFilename(10, "jpg")).hasMatch());

    // Every one-character name but one is taken: drawing goes on until it finds that one.
    const QString alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QStringList taken;
    for (const QChar character : alphabet)
        if (character != 'Q')
            taken.append(QString(character));
    EXPECT_EQ(randomFilename(1, "", taken), "Q");
}

TEST(TemporaryFolders, LiveInAPrivateFolderWithUnpredictableNames)
{
    const std::optional<QString> root = platform::foundation::PrivateTemporaryDirectory::path();
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(permissions(*root), 0700u);
    EXPECT_NE(QFileInfo(*root).fileName(), QFileInfo(QDir::tempPath()).fileName());

    const QString appFolder = tempAppDirectory();
    EXPECT_TRUE(appFolder.startsWith(*root + "/"));
    EXPECT_TRUE(QFileInfo(appFolder).isDir());

    const QString file = tempFile("plist");
    EXPECT_EQ(QFileInfo(file).path(), appFolder);
    EXPECT_TRUE(QRegularExpression("^[a-zA-Z0-9]{10}\\.plist$").match(QFileInfo(file).fileName()).hasMatch());
    EXPECT_FALSE(QFileInfo::exists(file));

    const QString folder = tempDirectoryWithExtension("bundle");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(permissions(folder), 0700u);
    EXPECT_NE(folder, tempDirectoryWithExtension("bundle"));

    const QString bare = temporary();
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}$").match(QFileInfo(bare).fileName()).hasMatch());
    EXPECT_EQ(QFileInfo(bare).path(), *root);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}\\.png$").match(QFileInfo(temporary("png")).fileName()).hasMatch());
}

TEST(UniqueFilename, NumbersFreeNamesFromTwoToAThousand)
{
    QTemporaryDir folder;
    const QString wanted = folder.filePath("photo.jpg");
    EXPECT_EQ(uniqueFilename(wanted, 3), wanted);

    writeFile(wanted);
    writeFile(folder.filePath("photo002.jpg"));
    EXPECT_EQ(uniqueFilename(wanted, 3), folder.filePath("photo003.jpg"));
    EXPECT_EQ(uniqueFilename(wanted, 0), folder.filePath("photo2.jpg"));

    // No extension still writes the dot; a "%" is only a character.
    EXPECT_EQ(uniqueFilename(folder.filePath("100%"), 0), folder.filePath("100%."));

    for (int number = 2; number <= 1000; ++number)
        writeFile(folder.filePath(QString("a%1.png").arg(number)));
    writeFile(folder.filePath("a.png"));
    EXPECT_EQ(uniqueFilename(folder.filePath("a.png"), 0), std::nullopt);
}

TEST(LinkOrCopyItem, CopiesAWholeFolderWhenTheDestinationIsMissing)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("source");
    writeFile(source + "/top.txt", "top");
    writeFile(source + "/nested/deep.txt", "deep");
    writeFile(source + "/.hidden", "hidden");
    ASSERT_TRUE(QFile::link("top.txt", source + "/link"));

    const QString destination = folder.filePath("destination");
    linkOrCopyItem(source, destination);
    EXPECT_EQ(sortedNames(destination), QStringList({".hidden", "link", "nested", "top.txt"}));
    EXPECT_EQ(readFile(destination + "/nested/deep.txt"), "deep");
    EXPECT_TRUE(QFileInfo(destination + "/link").isSymLink());
    EXPECT_EQ(QFileInfo(destination + "/link").symLinkTarget(), destination + "/top.txt");
}

TEST(LinkOrCopyItem, MergesIntoAnExistingFolderAndStopsAtTheFirstFailure)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("source");
    const QString destination = folder.filePath("destination");
    writeFile(source + "/nested/new.txt", "new");
    writeFile(destination + "/nested/kept.txt", "kept");
    linkOrCopyItem(source, destination);
    EXPECT_EQ(sortedNames(destination + "/nested"), QStringList({"kept.txt", "new.txt"}));

    // The same file again: it exists at the destination, so the copy fails and is thrown.
    try {
        linkOrCopyItem(source, destination);
        ADD_FAILURE() << "expected a FileError";
    } catch (const FileError &error) {
        EXPECT_EQ(error.path(), destination + "/nested/new.txt");
        EXPECT_EQ(error.code(), EEXIST);
    }
    EXPECT_EQ(readFile(destination + "/nested/new.txt"), "new");
    EXPECT_THROW(linkOrCopyItem(folder.filePath("missing"), folder.filePath("elsewhere")), FileError);
}

TEST(LinkOrCopyItem, WritingIntoTheCopyLeavesTheOriginalAlone)
{
    QTemporaryDir folder;
    const QString original = folder.filePath("original.png");
    writeFile(original, "user's picture");
    const QString copy = folder.filePath("copy.png");
    linkOrCopyItem(original, copy);

    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write("overwritten");
    file.close();
    EXPECT_EQ(readFile(original), "user's picture");
}

TEST(RemoveFilesInFolder, EmptiesTheFolderButNeverFollowsLinks)
{
    QTemporaryDir folder;
    const QString target = folder.filePath("target");
    const QString outside = folder.filePath("outside");
    writeFile(target + "/a.txt");
    writeFile(target + "/.hidden");
    writeFile(target + "/nested/deeper/b.txt");
    writeFile(outside + "/keep.txt");
    ASSERT_TRUE(QFile::link(outside, target + "/linked"));

    removeFilesInFolderAtURL(target);
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_TRUE(sortedNames(target).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.txt"));
}

TEST(Touch, SetsTheModificationTimeOrLogs)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("old.txt");
    writeFile(path);
    QFile file(path);
    const QDateTime longAgo = QDateTime::currentDateTimeUtc().addYears(-3);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    file.close();
    touch(path);
    EXPECT_GT(QFileInfo(path).lastModified(), longAgo.addYears(2));

    LogCapture log;
    touch(folder.filePath("missing.txt"));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith("Warning: Could not touch file, because "));
}

TEST(FindingFiles, ByBaseNameAndExactExtension)
{
    QTemporaryDir folder;
    for (const char *name : {"icon.PNG", "icon.tiff", "icons.png", "other.png"})
        writeFile(folder.filePath(name));
    EXPECT_EQ(URLForFileAt(folder.path(), "icon", {"png", "tiff"}), folder.filePath("icon.tiff"));
    EXPECT_EQ(URLForFileAt(folder.path(), "icon", {"png"}), std::nullopt);   // case counts
    EXPECT_EQ(URLForFileAt(folder.filePath("missing"), "icon", {"png"}), std::nullopt);
}

TEST(FindingFiles, ByPrefixExtensionAndExtraLength)
{
    QTemporaryDir folder;
    for (const char *name : {"img1.jpg", "img12.jpg", "img123.jpg", "image.png", "img2.JPG", "xIMG1.jpg"})
        writeFile(folder.filePath(name));
    QStringList found = urlForFiles(folder.path(), "img", "JPG", 3);
    found.sort();
    EXPECT_EQ(found, QStringList({folder.filePath("img1.jpg"), folder.filePath("img12.jpg"), folder.filePath("img2.JPG")}));
    EXPECT_TRUE(urlForFiles(folder.filePath("missing"), "img", "jpg", 3).isEmpty());
}

TEST(PathRewrites, ReplaceExtensionAndLastComponent)
{
    struct Case { QString path; QString extension; QString expected; };
    const Case cases[] = {
        {"/a/b/photo.jpg", "png", "/a/b/photo.png"},
        {"/a/b/archive.tar.gz", "zip", "/a/b/archive.tar.zip"},
        {"/a/b/plain", "txt", "/a/b/plain.txt"},
        {"/a/b.d/plain", "txt", "/a/b.d/plain.txt"},
        {"/a/b/photo.jpg", "", "/a/b/photo"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(URLByReplacingPathExtension(c.path, c.extension), c.expected) << c.path.toStdString();
    EXPECT_EQ(replacing("/a/b/photo.jpg", "other.png"), "/a/b/other.png");
}

TEST(FileCreationDate, NoneForAMissingItem)
{
    EXPECT_EQ(fileCreationDate("/nonexistent/for/sure"), std::nullopt);
}

}  // namespace
