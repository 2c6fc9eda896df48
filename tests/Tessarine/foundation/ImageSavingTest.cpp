/*
 * Saves bitmap and PDF images into temporary folders and checks the returned path, the format
 * found in the file and what became of files already there. The savers answer with the path really
 * used, which can differ from the one asked for in extension or number, or with nothing when no
 * file was written. The second half builds sprite atlases from numbered frame files and decodes
 * them again to check the grid.
 */
#include "Tessarine/foundation/ImageSaving.h"

#include "Tessarine/foundation/CGImageExtension.h"

#include "platform/foundation/LogCapture.h"
#include "platform/imaging/HeicEncoder.h"
#include "platform/imaging/ImageFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::appkit::Image;
using platform::foundation::LogCapture;
using platform::imaging::ImageFile;

namespace {

// The alpha flag decides the type the savers choose: an image with transparency goes to PNG, an
// opaque one to JPEG.
Image bitmapImage(const QSize &size, bool alpha)
{
    QImage bitmap(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    bitmap.fill(QColor(20, 120, 220, alpha ? 128 : 255));
    return Image::fromBitmap(bitmap);
}

Image pdfImage()
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter and then the writer are destroyed at the end of this block, which completes
        // the PDF; data must not be read before that.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(40, 30), QPageSize::Point));
        // Without margins the painter's viewport is the whole page, so the green reaches its
        // edges.
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.fillRect(painter.viewport(), Qt::green);
    }
    return *Image::fromPdfData(data);
}

// Looks at what the file holds as well as its name; empty when Qt can read no image there.
QByteArray formatOf(const QString &path) { return QImageReader(path).format(); }

// The text is no valid image or PDF, so finding "old" again proves that a saver left the file
// alone.
void createFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("old");
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace

TEST(ImageSavingTest, SaveToURLPicksTheTypeByExtensionThenByImage)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // No saver handles "tiff", so the opaque image chooses JPEG and the extension is replaced, not
    // appended.
    EXPECT_EQ(saveToURL(bitmapImage({8, 8}, false), dir.filePath("photo.tiff"), false), dir.filePath("photo.jpg"));
    EXPECT_EQ(formatOf(dir.filePath("photo.jpg")), "jpeg");
    EXPECT_EQ(saveToURL(bitmapImage({8, 8}, true), dir.filePath("photo"), false), dir.filePath("photo.png"));
    EXPECT_EQ(formatOf(dir.filePath("photo.png")), "png");
    // A known extension wins over the kind of image: the PDF is rendered to a PNG.
    EXPECT_EQ(saveToURL(pdfImage(), dir.filePath("doc.png"), false), dir.filePath("doc.png"));
    EXPECT_EQ(formatOf(dir.filePath("doc.png")), "png");
    // "jpeg" is no saver's extension: the image decides.
    EXPECT_EQ(saveToURL(bitmapImage({8, 8}, false), dir.filePath("shot.jpeg"), false), dir.filePath("shot.jpg"));

    struct Case {
        Image image;
        QString best;
        QString upload;
    } cases[] = {
        {pdfImage(), "pdf", "pdf"}, {bitmapImage({4, 4}, true), "png", "png"}, {bitmapImage({4, 4}, false), "jpg", "jpg"}, {Image(), "png", ""}};
    for (const Case &c : cases) {
        // An empty image still gets an answer here, "png", although there is nothing to save.
        EXPECT_EQ(bestSavingExtension(c.image), c.best);
        const auto upload = saveDataAndExtension(c.image);
        EXPECT_EQ(upload ? upload->second : QString(), c.upload);
    }
    const auto jpeg = saveDataAndExtension(bitmapImage({4, 4}, false));
    // The first half of the pair is the encoded file itself, so it must decode again.
    EXPECT_TRUE(imageFromJpgData(jpeg->first));
}

TEST(ImageSavingTest, WithoutOverwriteNoFileIsReplaced)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const Image picture = bitmapImage({8, 8}, true);
    createFile(dir.filePath("a.png"));
    EXPECT_EQ(savePNGToURL(picture, dir.filePath("a.png"), false), dir.filePath("a 2.png"));
    // "a 2.png" was taken by the call before, so the search goes on to the next number.
    EXPECT_EQ(savePNGToURL(picture, dir.filePath("a.png"), false), dir.filePath("a 3.png"));
    EXPECT_EQ(contents(dir.filePath("a.png")), "old");
    EXPECT_EQ(savePNGToURL(picture, dir.filePath("a.png"), true), dir.filePath("a.png"));
    EXPECT_EQ(formatOf(dir.filePath("a.png")), "png");

    const Image document = pdfImage();
    createFile(dir.filePath("a.pdf"));
    // PDF names are numbered without a space, unlike those of PNG files.
    EXPECT_EQ(savePDFToURL(document, dir.filePath("a.pdf"), false), dir.filePath("a2.pdf"));
    EXPECT_EQ(contents(dir.filePath("a.pdf")), "old");
    QPdfDocument reopened;
    reopened.load(dir.filePath("a2.pdf"));
    EXPECT_EQ(reopened.pageCount(), 1);
    // The page is still 40 points wide, as pdfImage() made it.
    EXPECT_NEAR(reopened.pagePointSize(0).width(), 40, 0.5);

    // Every numbered name taken: nothing is written and nothing replaced.
    createFile(dir.filePath("full.png"));
    createFile(dir.filePath("full.pdf"));
    // Takes every number the savers try. A search going beyond 1000 would find a free name and
    // return a path instead of nothing.
    for (int n = 2; n <= 1000; ++n) {
        createFile(dir.filePath(QStringLiteral("full %1.png").arg(n)));
        createFile(dir.filePath(QStringLiteral("full%1.pdf").arg(n)));
    }
    LogCapture log;
    EXPECT_EQ(savePNGToURL(picture, dir.filePath("full.png"), false), std::nullopt);
    EXPECT_EQ(savePDFToURL(document, dir.filePath("full.pdf"), false), std::nullopt);
    EXPECT_EQ(contents(dir.filePath("full.png")), "old");
    EXPECT_EQ(contents(dir.filePath("full 1000.png")), "old");
    EXPECT_TRUE(log.contains("Warning: Cannot find file to save"));
}

// Permission to overwrite must not cost the old file: it may go only once there is a PDF to put in
// its place.
TEST(ImageSavingTest, PdfWithOverwriteKeepsTheOldFileWhenNothingIsWritten)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    LogCapture log;
    // A bitmap image has no PDF to write: the file stays.
    createFile(dir.filePath("keep.pdf"));
    EXPECT_EQ(savePDFToURL(bitmapImage({4, 4}, false), dir.filePath("keep.pdf"), true), std::nullopt);
    EXPECT_EQ(contents(dir.filePath("keep.pdf")), "old");
    EXPECT_TRUE(log.contains("PDF representation is missing"));
}

TEST(ImageSavingTest, JpegCompressedImagesKeepOrScaleTheirSize)
{
    QImage bitmap(200, 100, QImage::Format_RGB32);
    bitmap.fill(Qt::darkCyan);
    const Image image = Image::fromBitmap(bitmap);
    EXPECT_EQ(jpegCGImage(image, 0.5, 1)->size(), QSize(200, 100));
    // The last argument scales the pixels, 200 × 0.5 = 100; the middle one leaves the size alone,
    // as the line above shows.
    EXPECT_EQ(jpegCGImage(image, 0.5, 0.5)->size(), QSize(100, 50));
}

// Writes ten 64 × 64 frames, each in its own hue, for the atlas tests. These are skipped where
// HEIC files cannot be encoded.
class SpriteAtlasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::imaging::HeicEncoder::isAvailable())
            GTEST_SKIP() << "libheif has no HEVC encoder here";
        // The setting outlives the fixture, so its old value is kept for TearDown to put back.
        m_heicWas = isHeicSupported();
        setHeicSupported(true);
        for (int frame = 1; frame <= 10; ++frame) {
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(frameColor(frame));
            image.save(dir().filePath(QStringLiteral("walk%1@2x.png").arg(frame, 3, 10, QLatin1Char('0'))));
        }
    }
    void TearDown() override { setHeicSupported(m_heicWas); }

    QDir dir() const { return QDir(m_folder.path()); }
    // Hues run from 33 to 330 in steps of 33, well above the tolerance of 12 in expectGrid(), so
    // no frame passes for another.
    static QColor frameColor(int frame) { return QColor::fromHsv(frame * 33, 255, 255); }

    // Samples cell centres, away from edges blurred by lossy coding. With 64-pixel cells frame 6
    // has i = 5, column 1 and row 1, so it is read at (96, 96).
    void expectGrid(const QImage &atlas, int cell)
    {
        for (int frame = 1; frame <= 12; ++frame) {
            const int i = frame - 1;
            const QColor seen = atlas.pixelColor((i % 4) * cell + cell / 2, (i / 4) * cell + cell / 2);
            // Cells 11 and 12 have no frame: they stay empty (black in an opaque atlas).
            if (frame > 10)
                EXPECT_LT(seen.value(), 30) << frame;
            else
                EXPECT_NEAR(seen.hsvHue(), frameColor(frame).hsvHue(), 12) << frame;
        }
    }

    QTemporaryDir m_folder;
    bool m_heicWas = false;
};

TEST_F(SpriteAtlasTest, TenFramesFillAFourByThreeGridFromTheTopLeft)
{
    ASSERT_TRUE(buildSpriteAtlas(dir().filePath("walk001@2x.png"), dir().filePath("atlas.heic")));
    const QImage atlas = ImageFile::decode(dir().filePath("atlas.heic"));
    // Four columns and three rows of 64 pixels: 256 × 192.
    ASSERT_EQ(atlas.size(), QSize(256, 192));
    expectGrid(atlas, 64);

    // A scale of 1 halves the @2x frames, so the cells are 32 pixels and the atlas is 128 × 96.
    ASSERT_TRUE(buildSpriteAtlas(dir().filePath("walk001@2x.png"), dir().filePath("small.heic"), std::nullopt, 1.0));
    const QImage small = ImageFile::decode(dir().filePath("small.heic"));
    ASSERT_EQ(small.size(), QSize(128, 96));
    expectGrid(small, 32);
}

TEST_F(SpriteAtlasTest, NamesWithoutDigitsCountFromOne)
{
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(Qt::red);
    frame.save(dir().filePath("sprite.png"));
    // sprite.png exists but is not itself a frame: counting starts at sprite1.png, which is not
    // there yet, so no atlas is written.
    EXPECT_FALSE(buildSpriteAtlas(dir().filePath("sprite.png"), dir().filePath("none.heic")));
    EXPECT_FALSE(QFile::exists(dir().filePath("none.heic")));
    frame.save(dir().filePath("sprite1.png"));
    frame.save(dir().filePath("sprite2.png"));
    ASSERT_TRUE(buildSpriteAtlas(dir().filePath("sprite.png"), dir().filePath("two.heic")));
    // Room for two 8 × 8 frames side by side, sprite1 and sprite2.
    EXPECT_EQ(ImageFile::decode(dir().filePath("two.heic")).size(), QSize(16, 8));
    // A failed write is answered, not dropped.
    LogCapture log;
    EXPECT_FALSE(buildSpriteAtlas(dir().filePath("sprite.png"), dir().filePath("no/such/folder.heic")));
    EXPECT_TRUE(log.contains("sprite atlas"));
}
