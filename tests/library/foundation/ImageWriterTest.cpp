/*
 * Checks how VXImageWriter chooses a file type, writes images, reports failures and picks free or
 * temporary names. Most tests write into a temporary folder of their own and then read the file
 * back, judging its type by its leading bytes. Failures are caught by an AlertCollector or a
 * LogCapture, which has to exist before the call that fails. Temporary files are also looked up in
 * the shared VXTempCleaner, where the writer must have registered them.
 */
#include "library/foundation/VXAlert.h"
#include "library/foundation/VXImageWriter.h"
#include "library/foundation/VXTempCleaner.h"
#include "platform/foundation/LogCapture.h"
#include "platform/imaging/ImageMetadata.h"

#include "AlertCollector.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using platform::foundation::LogCapture;
using namespace platform::imaging;

namespace {

enum class Kind { Jpeg, Png, Other };

// Goes by the content and not by the extension, since a name may say one thing and the data
// another. A file that is missing or can't be read gives Other, so an expected JPEG or PNG also
// proves that the file exists.
Kind kindOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::Other;
    const QByteArray start = file.read(4);
    if (start.startsWith("\xFF\xD8"))
        return Kind::Jpeg;
    if (start == "\x89PNG")
        return Kind::Png;
    return Kind::Other;
}

QImage bitmap(int width, int height, bool alpha)
{
    // RGB32 has no alpha channel, while the ARGB32 bitmap is filled with a half-transparent red,
    // so transparency is present in both the format and the pixels.
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(alpha ? qRgba(200, 0, 0, 100) : qRgb(200, 0, 0));
    return image;
}

}  // namespace

TEST(ImageWriterFileType, NameDecidesAndTransparencyOnlyWhenItCannot)
{
    // A known extension wins even over transparency, so photo.JPG with alpha stays a JPEG. An
    // inner one counts as well: my.png.tiff keeps its name and holds PNG data. Only when the name
    // gives no answer does alpha choose between png and jpg, and then the extension is replaced
    // or, if there was none, added.
    const struct {
        const char *name;
        bool alpha;
        const char *written;
        Kind kind;
    } cases[] = {
        {"photo.JPG", true, "photo.JPG", Kind::Jpeg},
        {"photo.jpeg", false, "photo.jpeg", Kind::Jpeg},
        {"my.png.tiff", false, "my.png.tiff", Kind::Png},
        {"photo.tiff", false, "photo.jpg", Kind::Jpeg},
        {"shape.tiff", true, "shape.png", Kind::Png},
        {"noextension", true, "noextension.png", Kind::Png},
    };
    QTemporaryDir folder;
    for (const auto &entry : cases) {
        const QString path = folder.filePath(QString::fromLatin1(entry.name));
        const QString expected = folder.filePath(QString::fromLatin1(entry.written));
        EXPECT_EQ(VXImageWriter::destinationPath(path, entry.alpha), expected) << entry.name;
        // Both writers must follow the same naming rule and end at the path destinationPath()
        // foretold.
        for (const bool viaMetadataWriter : {true, false}) {
            // Removes the file of the previous round, which could otherwise make a failed write
            // look like a success.
            QFile::remove(expected);
            const QImage image = bitmap(8, 6, entry.alpha);
            const bool written = viaMetadataWriter ? VXImageWriter::saveCGImage(image, path, std::nullopt)
                                                   : VXImageWriter::saveBitmapRep(image, path);
            EXPECT_TRUE(written) << entry.name;
            EXPECT_EQ(kindOf(expected), entry.kind) << entry.name;
        }
    }
}

TEST(ImageWriterMetadata, OrientationAndSoftwareAreEmbedded)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.jpg"));
    // The software name sits in a nested dictionary, so the writer has to carry over inner maps as
    // well as plain values.
    const QVariantMap metadata{{ImageProperty::orientation, 1},
                               {ImageProperty::tiffDictionary, QVariantMap{{ImageProperty::software, QStringLiteral("Quorvanta")}}}};
    ASSERT_TRUE(VXImageWriter::saveCGImage(bitmap(10, 10, false), path, metadata));
    const auto read = ImageMetadata::read(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value(ImageProperty::orientation).toInt(), 1);
    EXPECT_EQ(read->value(ImageProperty::tiffDictionary).toMap().value(ImageProperty::software).toString(),
              QStringLiteral("Quorvanta"));
}

TEST(ImageWriterFolders, BitmapWriterCreatesTheFolderTheOtherDoesNot)
{
    QTemporaryDir folder;
    AlertCollector alerts;
    const QString deep = folder.filePath(QStringLiteral("a/b/picture.png"));
    // This writer makes the missing folders a and b itself. It must raise no alert, since exactly
    // one is expected after the failure below.
    EXPECT_TRUE(VXImageWriter::saveBitmapRep(bitmap(4, 4, true), deep));
    EXPECT_EQ(kindOf(deep), Kind::Png);

    const QString missingParent = folder.filePath(QStringLiteral("c/picture.png"));
    EXPECT_FALSE(VXImageWriter::saveCGImage(bitmap(4, 4, true), missingParent, std::nullopt));
    const auto shown = alerts.collected();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().messageText, QStringLiteral("Could not save File"));
    EXPECT_TRUE(shown.first().informativeText.startsWith(QStringLiteral("Failed writing the image '") + missingParent + "'"));
    EXPECT_TRUE(shown.first().informativeText.endsWith(QStringLiteral(" we want hunt this bug.")));
}

TEST(ImageWriterFolders, FailedWriteLeavesTheExistingFileAlone)
{
    QTemporaryDir folder;
    AlertCollector alerts;
    // A folder standing where the file should go: the write fails and nothing is destroyed.
    const QString blocked = folder.filePath(QStringLiteral("taken.png"));
    // The inner folder makes the obstacle non-empty. That it is still there afterwards shows that
    // the writer did not clear the way before failing.
    QDir().mkpath(blocked + QStringLiteral("/inside"));
    EXPECT_FALSE(VXImageWriter::saveBitmapRep(bitmap(4, 4, true), blocked));
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(alerts.collected().size(), 1);
}

TEST(ImageWriterRepresentations, WidestIsWrittenAndNoneIsAnError)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("best.png"));
    // Width alone decides, and the first of equals wins: of 100 x 10, 400 x 40 and 400 x 80 the
    // second is written.
    ASSERT_TRUE(VXImageWriter::saveImage(QList<QImage>{bitmap(100, 10, false), bitmap(400, 40, false), bitmap(400, 80, false)}, path));
    EXPECT_EQ(QImage(path).size(), QSize(400, 40));

    // An empty list and a list whose one entry is a null image must fail in the same way.
    for (const QList<QImage> &nothing : {QList<QImage>{}, QList<QImage>{QImage()}}) {
        // A new capture in each round keeps the message of the first from satisfying the check of
        // the second.
        LogCapture log;
        EXPECT_FALSE(VXImageWriter::saveImage(nothing, folder.filePath(QStringLiteral("none.png"))));
        EXPECT_TRUE(log.contains(QStringLiteral("Error: CGImage could not be created!")));
    }
}

TEST(ImageWriterRepresentations, RecipeIsRenderedOverItsExtent)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("recipe.png"));
    ASSERT_TRUE(VXImageWriter::saveCIImage(Image::fromBitmap(bitmap(12, 7, true)), path));
    EXPECT_EQ(QImage(path).size(), QSize(12, 7));
    LogCapture log;
    // A recipe made from a colour alone brings no size with it, so there is no area to render.
    EXPECT_FALSE(VXImageWriter::saveCIImage(Image::fromColour(Qt::red), path));
}

TEST(ImageWriterUniqueNames, NumbersFollowTheTakenNames)
{
    QTemporaryDir folder;
    // Opening for writing creates an empty file, and the temporary QFile closes it again. Only the
    // names matter here.
    for (const char *name : {"Image.jpg", "Image 1.jpg", "Notes", "Archive.tar.gz"})
        QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    // The number goes before the last extension and counts up until a name is free: Image.jpg and
    // Image 1.jpg are taken, so the next is Image 2.jpg. Without a name the writer starts from
    // Image.jpg. A free name is returned unchanged.
    const struct {
        std::optional<QString> name;
        const char *expected;
    } cases[] = {
        {QStringLiteral("Image.jpg"), "Image 2.jpg"},
        {std::nullopt, "Image 2.jpg"},
        {QStringLiteral("Notes"), "Notes 1"},
        {QStringLiteral("Archive.tar.gz"), "Archive.tar 1.gz"},
        {QStringLiteral("Free.png"), "Free.png"},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(VXImageWriter::uniqueFileURL(entry.name, folder.path()), folder.filePath(QString::fromLatin1(entry.expected)))
            << entry.expected;
}

TEST(ImageWriterTemporaryFiles, ImagesAreWrittenUnderTheirNameAndRegistered)
{
    // The rule differs from destinationPath(): a name that settles nothing gets .jpg added to it,
    // not swapped in, and transparency plays no part. Scan.tiff with alpha becomes Scan.tiff.jpg
    // here, while shape.tiff became shape.png there.
    const struct {
        std::optional<QString> name;
        bool alpha;
        const char *fileName;  // empty: a random name
        Kind kind;
    } cases[] = {
        {QStringLiteral("Holiday.png"), true, "Holiday.png", Kind::Png},
        {QStringLiteral("Holiday.jpg"), true, "Holiday.jpg", Kind::Jpeg},
        {QStringLiteral("Scan.tiff"), true, "Scan.tiff.jpg", Kind::Jpeg},
        {QStringLiteral("Notes"), false, "Notes.jpg", Kind::Jpeg},
        {std::nullopt, true, "", Kind::Jpeg},
    };
    VXTempCleaner &registry = VXTempCleaner::sharedTempCleaner();
    for (const auto &entry : cases) {
        const auto path = VXImageWriter::tempFileForImage(bitmap(8, 6, entry.alpha), entry.name);
        ASSERT_TRUE(path) << entry.fileName;
        const QFileInfo written(*path);
        // Tests the first character, which is the terminating zero for the case without a name.
        if (*entry.fileName) {
            EXPECT_EQ(written.fileName(), QString::fromLatin1(entry.fileName));
            // Each named file gets a folder of its own.
            EXPECT_EQ(written.dir().entryList(QDir::Files).size(), 1);
        } else {
            // A random name has ten characters before the extension.
            EXPECT_EQ(written.completeBaseName().size(), 10);
            EXPECT_EQ(written.suffix(), QStringLiteral("jpg"));
        }
        EXPECT_EQ(kindOf(*path), entry.kind) << entry.fileName;
        // The registry is shared by the whole process and may hold other paths, so the test asks
        // for this one and doesn't count.
        EXPECT_TRUE(registry.registeredPaths().contains(*path)) << entry.fileName;
    }

    // A null image is not written, and no path is handed out for it.
    LogCapture log;
    EXPECT_FALSE(VXImageWriter::tempFileForImage(QImage(), QStringLiteral("Empty.png")));
}
