/*
 * Checks temporary folders, numbered copies and the cleaner objects that delete what was
 * registered with them. A cleaner collects paths, either by handing them out itself or through
 * addFile, and removes the items when it is flushed or destroyed. Folders lie inside one private
 * folder of the process, and cleaners can share a folder, which goes when its last item goes.
 * Source files for the copies are kept in separate temporary directories, so flushing a cleaner
 * does not touch them.
 */
#include "library/foundation/TemporaryDocumentFolders.h"
#include "library/foundation/VXTempCleaner.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using platform::foundation::LogCapture;

namespace {

// The assertion leaves only this helper when the file cannot be opened. The failure is recorded,
// but the calling test runs on.
void writeItem(const QString &path, const QByteArray &data = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

// Permission bits for group and others. A private folder must have none of them set.
constexpr auto otherUsersMayTouch = QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther
    | QFile::ExeGroup | QFile::ExeOther;

}  // namespace

TEST(TempCleanerFolders, NewFoldersArePrivateAndInsideTheProcessFolder)
{
    const auto root = QVXExtension::tempDocumentFolder();
    ASSERT_TRUE(root);
    const auto first = VXCreateTempFolder();
    const auto second = VXCreateTempFolder();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    for (const QString &folder : {*first, *second}) {
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(QFileInfo(folder).absolutePath(), *root);
        // The folder name is ten characters long, and the two folders made here must have
        // different names.
        EXPECT_EQ(QFileInfo(folder).fileName().size(), 10);
        EXPECT_EQ(QFileInfo(folder).permissions() & otherUsersMayTouch, 0);
        QDir(folder).removeRecursively();
    }
}

// Without an extension the result is a folder that already exists. With one it is just a free path
// with that ending, and creating the file is left to the caller.
TEST(TempCleanerFolders, TempURLCreatesAFolderOnlyWithoutExtension)
{
    const auto folder = VXTempCleaner::tempURLWithExtension(std::nullopt);
    ASSERT_TRUE(folder);
    EXPECT_TRUE(QFileInfo(*folder).isDir());
    EXPECT_EQ(QFileInfo(*folder).permissions() & otherUsersMayTouch, 0);
    QDir(*folder).removeRecursively();

    const auto file = VXTempCleaner::tempURLWithExtension(QStringLiteral("png"));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->endsWith(QLatin1String(".png")));
    EXPECT_EQ(QFileInfo(*file).completeBaseName().size(), 10);
    EXPECT_FALSE(QFileInfo::exists(*file));
}

TEST(TempCleanerCopies, AreNumberedAndKeepTheSourceOptions)
{
    QTemporaryDir sources;
    // The name has a prefix with a number, then a base name, then an option. A copy gets a new
    // prefix and number and keeps the option, while the base name is kept or replaced: with Logo
    // given, Oak#inner becomes Logo#inner.
    const QString withOptions = sources.filePath(QStringLiteral("QVX-F#003#Oak#inner.png"));
    const QString plain = sources.filePath(QStringLiteral("Logo.png"));
    writeItem(withOptions);
    writeItem(plain);

    // One cleaner serves the whole list of cases, so the numbers run on from 000 to 004.
    VXTempCleaner cleaner;
    ASSERT_TRUE(cleaner.resourcePath());
    const struct {
        QString source;
        std::optional<QString> baseName;
        QString expected;
        bool copied;
    } cases[] = {
        {withOptions, std::nullopt, QStringLiteral("QVX-X#000#Oak#inner.png"), true},
        {withOptions, QStringLiteral("Logo"), QStringLiteral("QVX-X#001#Logo#inner.png"), true},
        {plain, std::nullopt, QStringLiteral("QVX-X#002#Logo.png"), true},
        // A failed copy still uses up its number.
        {sources.filePath(QStringLiteral("Gone.png")), std::nullopt, QStringLiteral("QVX-X#003#Gone.png"), false},
        {plain, QStringLiteral("After"), QStringLiteral("QVX-X#004#After.png"), true},
    };
    for (const auto &entry : cases) {
        // A fresh capture for each case keeps the warning of the failed copy out of the next one.
        LogCapture log;
        const auto copy = cleaner.tempCopyURLFor(entry.source, entry.baseName);
        // A path comes back even when the copy failed, so callers cannot take it as proof that the
        // file exists. Only a copy that succeeded is registered.
        ASSERT_TRUE(copy);
        EXPECT_EQ(*copy, *cleaner.resourcePath() + QLatin1Char('/') + entry.expected);
        EXPECT_EQ(QFileInfo::exists(*copy), entry.copied) << entry.expected.toStdString();
        EXPECT_EQ(cleaner.registeredPaths().contains(*copy), entry.copied);
        EXPECT_EQ(log.contains(QStringLiteral("Warning: Could not copy ")), !entry.copied);
    }

    cleaner.flush();
    EXPECT_TRUE(cleaner.registeredPaths().isEmpty());
    // The last copy gone, the registry folder goes with it.
    EXPECT_FALSE(QFileInfo::exists(*cleaner.resourcePath()));
}

// The private temporary folder may be swept while the program runs (it is made again then): a
// cleaner whose folder went with it copies into a new one instead of failing from then on.
TEST(TempCleanerCopies, CopiesGoOnAfterTheTemporaryFolderWasSwept)
{
    QTemporaryDir sources;
    const QString source = sources.filePath(QStringLiteral("Picked.jpg"));
    writeItem(source, "picture");
    VXTempCleaner cleaner;
    const auto first = cleaner.tempCopyURLFor(source, std::nullopt);
    ASSERT_TRUE(first && QFileInfo::exists(*first));
    // Takes away the whole process folder, and with it the cleaner's own folder and the first
    // copy.
    ASSERT_TRUE(QDir(*QVXExtension::tempDocumentFolder()).removeRecursively());

    const auto second = cleaner.tempCopyURLFor(source, std::nullopt);
    ASSERT_TRUE(second);
    EXPECT_TRUE(QFileInfo::exists(*second));
    // The cleaner's path is read after the second copy, since the cleaner may have moved to a new
    // folder for it. The numbering goes on at 001 and does not start again.
    EXPECT_EQ(QFileInfo(*second).absolutePath(), *cleaner.resourcePath());
    EXPECT_EQ(QFileInfo(*cleaner.resourcePath()).absolutePath(), *QVXExtension::tempDocumentFolder());
    EXPECT_TRUE(QFileInfo(*second).fileName().startsWith(QLatin1String("QVX-X#001#")));
}

TEST(TempCleanerCopies, SharedCopyIsNamedRelativeToTheTemporaryFolder)
{
    QTemporaryDir sources;
    const QString source = sources.filePath(QStringLiteral("Picked.jpg"));
    writeItem(source, "picture");
    const auto relative = VXTempCleaner::tempCopyFor(source, QStringLiteral("EffectResource-abc"));
    ASSERT_TRUE(relative);
    EXPECT_FALSE(QDir::isAbsolutePath(*relative));
    const QStringList parts = relative->split(QLatin1Char('/'));
    // The relative path is a folder and a file name. The name takes its base from the argument and
    // its extension from the source.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_TRUE(parts.at(1).startsWith(QLatin1String("QVX-X#")));
    EXPECT_TRUE(parts.at(1).endsWith(QLatin1String("#EffectResource-abc.jpg")));
    QFile copy(*QVXExtension::tempDocumentFolder() + QLatin1Char('/') + *relative);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("picture"));
}

TEST(TempCleanerFlush, FolderGoesWithItsLastRegisteredItem)
{
    VXTempCleaner first;
    VXTempCleaner second;
    // The path is handed out and registered before anything exists there. The flush below removes
    // the file that the test writes to it later.
    const auto exported = first.fileURLForName(QStringLiteral("Holiday.jpg"));
    ASSERT_TRUE(exported);
    EXPECT_FALSE(QFileInfo::exists(*exported));
    const QString folder = QFileInfo(*exported).absolutePath();
    const QString neighbour = folder + QStringLiteral("/Preview.png");
    writeItem(*exported);
    writeItem(neighbour);
    second.addFile(neighbour);

    first.flush();
    EXPECT_FALSE(QFileInfo::exists(*exported));
    // The folder outlives the first flush because the second cleaner's file is still in it.
    // Removing it now would take away a file that another cleaner is responsible for.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    second.flush();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(TempCleanerFlush, DuplicatesMissingItemsFoldersAndLinksAreHandled)
{
    QTemporaryDir outside;
    const QString precious = outside.filePath(QStringLiteral("keep.txt"));
    writeItem(precious);

    const auto folder = VXCreateTempFolder();
    ASSERT_TRUE(folder);
    const QString file = *folder + QStringLiteral("/twice.txt");
    const QString nested = *folder + QStringLiteral("/nested");
    const QString link = *folder + QStringLiteral("/link");
    writeItem(file);
    QDir().mkpath(nested + QStringLiteral("/deeper"));
    writeItem(nested + QStringLiteral("/deeper/item"));
    // The link points to a directory outside the temporary folder, so following it during deletion
    // would destroy the file there.
    ASSERT_TRUE(QFile::link(outside.path(), link));
    {
        VXTempCleaner cleaner;
        // One path is registered twice, one is a folder with contents and one was never written.
        // None of them may stop the flush, because the folder only disappears once everything in
        // it has been dealt with.
        for (const QString &path : {file, file, nested, link, *folder + QStringLiteral("/never-written")})
            cleaner.addFile(path);
    }  // torn down: flushed
    EXPECT_FALSE(QFileInfo::exists(*folder));
    // Deleting a registered link removes the link, never what it points at.
    EXPECT_TRUE(QFileInfo::exists(precious));
}

// The program has no display name here, so the files lie in the private folder itself.
TEST(TempCleanerFiles, TempFileURLIsFreeRegisteredAndNotCreated)
{
    const auto root = QVXExtension::tempDocumentFolder();
    ASSERT_TRUE(root);
    const auto first = VXTempCleaner::tempFileURLWithExtension(QStringLiteral("mov"));
    const auto second = VXTempCleaner::tempFileURLWithExtension(QStringLiteral("mov"));
    ASSERT_TRUE(first && second);
    // Neither file exists yet, so the two names must differ without the first one being present on
    // disk.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(QFileInfo(*first).absolutePath(), *root);
    EXPECT_EQ(QFileInfo(*first).completeBaseName().size(), 10);
    EXPECT_EQ(QFileInfo(*first).suffix(), QStringLiteral("mov"));
    EXPECT_FALSE(QFileInfo::exists(*first));
    // The path is registered with the shared cleaner although nothing was written, so a file
    // created there later can still be cleaned up.
    EXPECT_TRUE(VXTempCleaner::sharedTempCleaner().registeredPaths().contains(*first));
}
