/*
 * Exercises a holder for one picture that keeps a copy on disk, drops the decoded forms from
 * memory as its strategy says and reads them again when asked. Time is a ManualClock that the
 * fixture makes current, and a drop happens when pass() moves it on and runs the event loop.
 * isCached() tells whether the pixels are in memory, and comparing node() tells a reused picture
 * from a fresh one. Source pictures are written to a temporary folder or come from the test data.
 * Further tests cover reduced decoding, vector images, metadata, the end of the last user and use
 * from several threads.
 */
#include "library/foundation/VXCachedImage.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/LogCapture.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/ImageFile.h"
#include "platform/imaging/ImageMetadata.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

using platform::foundation::Clock;
using platform::foundation::LogCapture;
using platform::foundation::ManualClock;
using testsupport::testDataPath;

namespace {

using CacheStrategy = VXCachedImage::CacheStrategy;

class CachedImageTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&clock); }
    // The clock is a member of the fixture, so it must stop being current before the fixture is
    // destroyed.
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Moves the time on and lets due work run. Events are processed twice so that work queued by
    // the first round runs as well. With 0 seconds it stands for a plain turn of the event loop.
    void pass(double seconds)
    {
        clock.advance(seconds);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Writes a 40 by 30 picture and returns its path. With alpha the fill is partly transparent
    // (120 of 255), so the picture has real transparency and not just a format that allows it.
    QString photo(const QString &name, bool alpha)
    {
        QImage image(40, 30, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(alpha ? qRgba(0, 100, 0, 120) : qRgb(0, 100, 0));
        const QString path = sources.filePath(name);
        image.save(path);
        return path;
    }

    // 800 x 600, red growing to the right, green upwards in rows, blue 90.
    static QImage gradient()
    {
        // The middle pixel (400, 300) is red 400 * 255 / 800 = 127, green 300 * 255 / 600 = 127
        // and blue 90, the values a reduced picture is checked against.
        QImage bitmap(800, 600, QImage::Format_RGB32);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                bitmap.setPixel(x, y, qRgb(x * 255 / 800, y * 255 / 600, 90));
        return bitmap;
    }

    ManualClock clock{1000.0};
    QTemporaryDir sources;
};

}  // namespace

TEST_F(CachedImageTest, MemoryFormsAreDroppedAfterTheStrategyIntervalAndReloaded)
{
    // A missing interval means the forms are never dropped. The strategy made from 7 must behave
    // like DropAfterFiveMinutes.
    const struct {
        CacheStrategy strategy;
        std::optional<double> interval;
    } cases[] = {{CacheStrategy::DropAfterFiveMinutes, 300.0},
                 {static_cast<CacheStrategy>(7), 300.0},
                 {CacheStrategy::DropAfterMinute, 60.0},
                 {CacheStrategy::KeepInMemory, std::nullopt}};
    const QString path = photo(QStringLiteral("photo.png"), false);
    for (const auto &entry : cases) {
        EXPECT_EQ(VXCachedImage::dropInterval(entry.strategy), entry.interval) << int(entry.strategy);
        const auto image = VXCachedImage::cachedImageURL(path, entry.strategy);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->isCached());
        EXPECT_EQ(image->nsImage().size(), QSize(40, 30));
        // KeepInMemory has no interval to wait for, so a long time stands in and the picture must
        // outlast it.
        const double interval = entry.interval.value_or(100000.0);
        // With the interval of 60: 59 seconds pass, the use below starts the count anew, and after
        // 59 more the picture is still there, 118 seconds after loading. Two more make 61 since
        // that use, and it is dropped.
        pass(interval - 1);
        // Use restarts the interval.
        EXPECT_FALSE(image->ciImage().isNull());
        pass(interval - 1);
        EXPECT_TRUE(image->isCached()) << int(entry.strategy);
        pass(2);
        EXPECT_EQ(image->isCached(), !entry.interval) << int(entry.strategy);
        // Asking for the bitmap after the drop reads it again, so the caller notices nothing but
        // the time it takes.
        EXPECT_EQ(image->nsImage().size(), QSize(40, 30)) << int(entry.strategy);
        EXPECT_TRUE(image->isCached());
    }
}

TEST_F(CachedImageTest, DropAfterUseLoadsOnFirstUseAndDropsOnTheNextPass)
{
    const auto image = VXCachedImage::cachedImageURL(photo(QStringLiteral("lazy.png"), true),
                                                     CacheStrategy::DropAfterUse);
    ASSERT_TRUE(image);
    // With this strategy nothing is decoded at creation, unlike the others, which hold a PNG from
    // the start.
    EXPECT_FALSE(image->isCached());
    EXPECT_TRUE(image->hasTransparency());
    EXPECT_EQ(image->nsImage().size(), QSize(40, 30));
    EXPECT_TRUE(image->isCached());
    // No time passes here: one turn of the event loop is enough for the drop.
    pass(0);
    EXPECT_FALSE(image->isCached());
}

// Dropped from memory, a photo drawn at a quarter of its sides is decoded at that scale for the
// drawing, standing in the whole extent; the kept form serves while the bitmap is in memory.
TEST_F(CachedImageTest, APhotoNotInMemoryIsDecodedNoLargerThanDrawn)
{
    const QImage bitmap = gradient();
    const QString path = sources.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(bitmap.save(path));
    const auto image = VXCachedImage::cachedImageURL(path, CacheStrategy::DropAfterUse);
    ASSERT_TRUE(image);
    // In memory once its pixels are used.
    ASSERT_FALSE(image->nsImage().isNull());
    const auto kept = image->ciImageForSize(200, 150);
    // While the bitmap is in memory a small request is answered with the kept form, even though
    // less would do.
    EXPECT_EQ(kept.node(), image->cachedCIImage().node());
    pass(0);
    ASSERT_FALSE(image->isCached());
    const auto reduced = image->ciImageForSize(200, 150);
    ASSERT_FALSE(reduced.isNull());
    // The picture was decoded for 200 by 150 but reports the full extent, so the caller can place
    // it exactly like the whole photo.
    EXPECT_EQ(reduced.extent(), QRectF(0, 0, 800, 600));
    EXPECT_NE(reduced.node(), kept.node());
    // The reduced decode does not count as having the picture in memory.
    EXPECT_FALSE(image->isCached());
    // Drawn at the full size, nothing smaller will do.
    EXPECT_EQ(image->ciImageForSize(800, 600).extent(), QRectF(0, 0, 800, 600));
}

TEST_F(CachedImageTest, ExportDecodesAJpegAtTheSmallestScaleThatCoversTheDrawnSize)
{
    const QImage bitmap = gradient();
    const QString jpeg = sources.filePath(QStringLiteral("photo.jpg"));
    const QString png = sources.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(bitmap.save(jpeg) && bitmap.save(png));
    const auto photo = VXCachedImage::cachedImageURL(jpeg, CacheStrategy::DropAfterFiveMinutes);
    const auto lossless = VXCachedImage::cachedImageURL(png, CacheStrategy::DropAfterFiveMinutes);
    ASSERT_TRUE(photo && lossless);
    // The scale goes in eighths, and the smallest one that covers both sides is taken. 200 x 150
    // is exactly two eighths. At a width of 201 that is one short, so three eighths are used: 300
    // x 225. Seven eighths reach 700, so 701 needs the whole photo and there is no reduced
    // picture. An empty size gives none either.
    const struct {
        QSize drawn;
        QRectF extent;   // empty: no reduced picture
    } cases[] = {{{200, 150}, {0, 0, 200, 150}},
                 {{100, 60}, {0, 0, 100, 75}},     // an eighth covers it
                 {{300, 200}, {0, 0, 300, 225}},   // three eighths, not a half
                 {{201, 150}, {0, 0, 300, 225}},
                 {{700, 100}, {0, 0, 700, 525}},
                 {{701, 100}, {}},                 // only the whole width covers it
                 {{800, 600}, {}},
                 {{}, {}}};
    for (const auto &c : cases) {
        const auto reduced = photo->reducedCIImage(c.drawn);
        // No picture is turned into an empty rectangle, so that it equals the empty extent in the
        // table.
        EXPECT_EQ(reduced.isNull() ? QRectF() : reduced.extent(), c.extent) << c.drawn.width() << " x " << c.drawn.height();
    }
    // The middle of the reduced picture is the photo's middle.
    const QImage middle = platform::imaging::Context().render(photo->reducedCIImage({200, 150}), QRectF(100, 75, 1, 1));
    ASSERT_FALSE(middle.isNull());
    // Pixel (100, 75) of the quarter stands for (400, 300) of the photo. The tolerance of 4 allows
    // for scaling and JPEG loss.
    const QColor seen = middle.pixelColor(0, 0);
    EXPECT_NEAR(seen.red(), 127, 4);
    EXPECT_NEAR(seen.green(), 127, 4);
    EXPECT_NEAR(seen.blue(), 90, 4);
    // The PNG has the same pixels but is not reduced.
    EXPECT_TRUE(lossless->reducedCIImage({200, 150}).isNull());
}

// A JPEG is decoded when its pixels are first asked for: its size (upright, as the decode will
// stand) and its opacity come from the file without decoding it; other files decode at once.
TEST_F(CachedImageTest, AJpegIsDecodedOnFirstUseItsSizeReadFromItsHeader)
{
    const QImage bitmap = gradient();
    const QString upright = sources.filePath(QStringLiteral("upright.jpg"));
    const QString turned = sources.filePath(QStringLiteral("turned.jpg"));
    const QString png = sources.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(bitmap.save(upright) && bitmap.save(png));
    // Orientation 6 is a quarter turn: the stored pixels are 800 by 600, and upright the photo is
    // 600 by 800. The file is encoded here because a plain save would not set the orientation.
    const auto encoded = platform::imaging::ImageFile::encode(
        bitmap, platform::imaging::ImageFile::Format::Jpeg, {{platform::imaging::ImageProperty::orientation, 6}});
    ASSERT_TRUE(encoded);
    QFile file(turned);
    // The written length is compared too, so a file cut short stops the test here instead of
    // failing later as a decoding error.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(*encoded) == encoded->size());
    file.close();
    const struct {
        QString path;
        bool decodedAtOnce;
        QSizeF size;
    } cases[] = {{upright, false, {800, 600}}, {turned, false, {600, 800}}, {png, true, {800, 600}}};
    for (const auto &c : cases) {
        const auto image = VXCachedImage::cachedImageURL(c.path, CacheStrategy::DropAfterFiveMinutes);
        ASSERT_TRUE(image) << c.path.toStdString();
        EXPECT_EQ(image->isCached(), c.decodedAtOnce) << c.path.toStdString();
        EXPECT_FALSE(image->hasTransparency()) << c.path.toStdString();
        EXPECT_EQ(image->pixelSize(), c.size) << c.path.toStdString();
        // Asked a second time on purpose: reading the transparency and the size must not have
        // decoded the JPEG.
        EXPECT_EQ(image->isCached(), c.decodedAtOnce) << c.path.toStdString();
        // The decode stands as the size said.
        EXPECT_EQ(image->ciImage().extent().size(), c.size) << c.path.toStdString();
        EXPECT_TRUE(image->isCached()) << c.path.toStdString();
    }
}

// The last reduced decode is kept for its scale: a size the same scale covers reuses it, another
// scale decodes afresh and is never answered with the kept one, and it goes with the memory forms.
TEST_F(CachedImageTest, AReducedDecodeIsKeptForItsScaleOnly)
{
    const QString path = sources.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(gradient().save(path));
    const auto photo = VXCachedImage::cachedImageURL(path, CacheStrategy::DropAfterMinute);
    ASSERT_TRUE(photo);
    const auto quarter = photo->reducedCIImage({200, 150});
    ASSERT_FALSE(quarter.isNull());
    // For 190 x 140 an eighth gives 100 x 75, which is too small, so a quarter is needed again and
    // the kept decode serves.
    EXPECT_EQ(photo->reducedCIImage({190, 140}).node(), quarter.node());
    // Three eighths take the place of the kept quarter, so the next request for a quarter has to
    // decode again.
    const auto threeEighths = photo->reducedCIImage({300, 200});
    EXPECT_EQ(threeEighths.extent(), QRectF(0, 0, 300, 225));
    const auto again = photo->reducedCIImage({200, 150});
    EXPECT_EQ(again.extent(), QRectF(0, 0, 200, 150));
    EXPECT_NE(again.node(), threeEighths.node());
    // Asked twice in a row for the same scale, the second answer is the first one.
    const auto kept = photo->reducedCIImage({200, 150});
    EXPECT_EQ(kept.node(), again.node());
    // 61 seconds are past the minute of this strategy, so the reduced decode goes and the next
    // request makes a new one.
    pass(61);
    const auto afterDrop = photo->reducedCIImage({200, 150});
    EXPECT_EQ(afterDrop.extent(), QRectF(0, 0, 200, 150));
    EXPECT_NE(afterDrop.node(), kept.node());
}

TEST_F(CachedImageTest, ImageFromMemoryHasADiskCopyOfTheRightKind)
{
    QImage opaque(20, 10, QImage::Format_RGB32);
    opaque.fill(Qt::blue);
    QImage translucent(20, 10, QImage::Format_ARGB32);
    translucent.fill(Qt::transparent);
    // The kind of disk copy follows the transparency: JPEG cannot store it, so a translucent
    // picture becomes a PNG.
    const struct {
        QImage bitmap;
        const char *extension;
    } cases[] = {{opaque, "jpg"}, {translucent, "png"}};
    for (const auto &entry : cases) {
        const auto image = VXCachedImage::cachedNSImage(entry.bitmap, CacheStrategy::DropAfterMinute);
        ASSERT_TRUE(image);
        const auto diskCopy = image->imageURL();
        ASSERT_TRUE(diskCopy);
        EXPECT_EQ(QFileInfo(*diskCopy).suffix(), QLatin1String(entry.extension));
        EXPECT_TRUE(QFileInfo::exists(*diskCopy));
        // Counts as a use, so the 61 seconds run from here and end past the interval of 60.
        image->nsImage();
        pass(61);
        EXPECT_FALSE(image->isCached());
        // The bitmap given at the start is gone from the holder by now, so this one has to come
        // from the disk copy.
        EXPECT_EQ(image->nsImage().size(), QSize(20, 10));
    }
    // An empty bitmap gives no holder at all, so callers must check the result.
    EXPECT_FALSE(VXCachedImage::cachedNSImage(QImage(), CacheStrategy::DropAfterFiveMinutes));
}

TEST_F(CachedImageTest, WithoutADiskCopyThePixelsStayInMemory)
{
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(Qt::yellow);
    const auto image = VXCachedImage::cachedNSImage(bitmap, CacheStrategy::DropAfterUse);
    ASSERT_TRUE(image);
    // Without the disk copy the pixels in memory are the last source. Dropping them would lose the
    // picture, so the drop must not happen.
    image->deleteDiskCopy();
    image->nsImage();
    // The strategy would otherwise drop at the next turn of the event loop. The long wait shows
    // that the drop is left out and not just late.
    pass(1000);
    EXPECT_TRUE(image->isCached());
    EXPECT_EQ(image->nsImage().pixel(0, 0), bitmap.pixel(0, 0));
}

TEST_F(CachedImageTest, UnreadableSourcesGiveNoImage)
{
    // Plain text under a picture's extension: the file exists and can be copied, but not decoded.
    const QString text = sources.filePath(QStringLiteral("words.jpg"));
    QFile file(text);
    file.open(QIODevice::WriteOnly);
    file.write("not a picture");
    file.close();
    {
        LogCapture log;
        // This strategy reads the file while creating the holder, so the failure shows at once as
        // a null result and a warning.
        EXPECT_FALSE(VXCachedImage::cachedImageURL(text, CacheStrategy::DropAfterFiveMinutes));
        EXPECT_TRUE(log.contains(QStringLiteral("Warning: Could not load image ")));
        EXPECT_TRUE(log.contains(QStringLiteral("(Original:") + text + QLatin1Char(')')));
    }
    {
        LogCapture log;
        const auto lazy = VXCachedImage::cachedImageURL(text, CacheStrategy::DropAfterUse);
        // With DropAfterUse the file is not read until first use. The holder therefore exists, and
        // the failure shows as null pictures.
        ASSERT_TRUE(lazy);
        EXPECT_TRUE(lazy->nsImage().isNull());
        EXPECT_TRUE(lazy->cgImage().isNull());
        EXPECT_TRUE(lazy->ciImage().isNull());
    }
    {
        LogCapture log;
        // A missing file already fails when the disk copy is made, before any decoding, and logs
        // another warning. No file at all gives null as well.
        EXPECT_FALSE(VXCachedImage::cachedImageFile(sources.filePath(QStringLiteral("missing.png")),
                                                    CacheStrategy::DropAfterFiveMinutes));
        EXPECT_TRUE(log.contains(QStringLiteral("Warning: Could not copy: ")));
        EXPECT_FALSE(VXCachedImage::cachedImageFile(std::nullopt, CacheStrategy::DropAfterFiveMinutes));
    }
}

TEST_F(CachedImageTest, VectorImagesAreRasterisedToWhatIsAsked)
{
    const auto small = VXCachedImage::cachedImageURL(testDataPath("vector500x250.pdf"),
                                                     CacheStrategy::DropAfterFiveMinutes);
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->isVectorial());
    EXPECT_TRUE(small->hasTransparency());
    // The page of 500 x 250 is enlarged by 3.072 on both sides, which gives 1536 x 768. The page
    // of 3000 x 2000 below is larger than that and keeps its own size.
    EXPECT_EQ(small->cgImage().size(), QSize(1536, 768));

    const auto large = VXCachedImage::cachedImageURL(testDataPath("vector3000x2000.pdf"),
                                                     CacheStrategy::DropAfterFiveMinutes);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->cgImage().size(), QSize(3000, 2000));

    // The kept form is 1536 by 768: a larger request is drawn afresh each time, a smaller one
    // is the kept form.
    const auto kept = small->cachedCIImage();
    const auto big = small->ciImageForSize(3072, 1000);
    // The request has another shape than the page. The width needs a factor of 6.144 and the
    // height 4; the larger one wins, so 500 x 250 becomes 3072 x 1536 and covers both sides.
    EXPECT_EQ(big.extent(), QRectF(0, 0, 3072, 1536));
    EXPECT_NE(big.node(), small->ciImageForSize(3072, 1000).node());
    EXPECT_EQ(small->ciImageForSize(600, 300).node(), kept.node());
}

TEST_F(CachedImageTest, DiskCopyIsWrittenUnderItsOwnExtension)
{
    const auto image = VXCachedImage::cachedImageURL(photo(QStringLiteral("shape.png"), true),
                                                     CacheStrategy::DropAfterFiveMinutes);
    ASSERT_TRUE(image);
    QTemporaryDir target;
    QString error;
    // The name asks for .jpg, but the disk copy is a PNG because of its transparency, so the file
    // is written as saved.png.
    ASSERT_TRUE(image->writeToURL(target.filePath(QStringLiteral("saved.jpg")), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(target.filePath(QStringLiteral("saved.png"))));
    EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("saved.jpg"))));
    // Copies never replace what is there.
    EXPECT_FALSE(image->writeToURL(target.filePath(QStringLiteral("saved.png")), &error));
    // A refused write must also say why.
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(CachedImageTest, CameraPropertiesAreReadFromTheDiskCopy)
{
    const auto image = VXCachedImage::cachedImageURL(testDataPath("camera-photo.jpg"),
                                                     CacheStrategy::DropAfterFiveMinutes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->tiffdataForKey(QStringLiteral("Model")), QVariant(QStringLiteral("Test Camera 1")));
    // value_or turns a missing key into 0, so the comparison fails instead of the access throwing.
    EXPECT_DOUBLE_EQ(image->exifdataForKey(QStringLiteral("FocalLength")).value_or(0).toDouble(), 35.0);
    EXPECT_EQ(image->metaDataForKey(QStringLiteral("Orientation")).value_or(0).toInt(), 6);
    // An unknown key gives no value at all, which is different from a value that is empty.
    EXPECT_FALSE(image->exifdataForKey(QStringLiteral("NoSuchKey")));
    EXPECT_FALSE(image->tiffdataForKey(QStringLiteral("NoSuchKey")));
}

TEST_F(CachedImageTest, DiskCopyAndMemoryGoWithTheLastUser)
{
    // Also while a drop of the memory forms is pending: a closed document's photos must not
    // wait out the interval.
    for (const CacheStrategy strategy : {CacheStrategy::DropAfterUse, CacheStrategy::DropAfterMinute,
                                         CacheStrategy::DropAfterFiveMinutes, CacheStrategy::KeepInMemory}) {
        QString diskCopy;
        // Watches the holder without keeping it alive, so it can tell afterwards whether somebody
        // else still does.
        std::weak_ptr<VXCachedImage> left;
        {
            const auto image = VXCachedImage::cachedImageURL(photo(QStringLiteral("brief.png"), false), strategy);
            ASSERT_TRUE(image);
            // Using the pixels is what sets a drop pending for the strategies that have one.
            EXPECT_EQ(image->nsImage().size(), QSize(40, 30));
            diskCopy = image->imageURL().value_or(QString());
            EXPECT_TRUE(QFileInfo::exists(diskCopy));
            left = image;
        }
        // The pointer in the inner block was the last user. If the pending drop held the holder
        // too, it would still be alive here and its disk copy would still be on disk.
        EXPECT_TRUE(left.expired()) << int(strategy);
        EXPECT_FALSE(QFileInfo::exists(diskCopy)) << int(strategy);
        // The pending drop then finds nothing to do.
        pass(400);
    }
}

TEST_F(CachedImageTest, RenderThreadsUseTheImageWhileTheMainThreadDropsIt)
{
    const auto image = VXCachedImage::cachedImageURL(photo(QStringLiteral("shared.png"), true),
                                                     CacheStrategy::DropAfterUse);
    ASSERT_TRUE(image);
    // The threads count their failures in an atomic, and the main thread checks the total once
    // they have ended.
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> renderers;
    for (int i = 0; i < 4; ++i) {
        renderers.emplace_back([&] {
            while (!stop) {
                // The picture was written with alpha at 40 by 30, so an opaque, empty or
                // differently sized answer means that a thread saw a half dropped state.
                if (!image->hasTransparency() || image->nsImage().size() != QSize(40, 30) || image->ciImage().isNull())
                    ++wrong;
            }
        });
    }
    // Each round drops what the threads have just loaded, so that loading and dropping keep
    // meeting. The drops run here, on the main thread.
    for (int round = 0; round < 200; ++round)
        pass(0);
    // Must come before the joins, since the threads loop until they see it.
    stop = true;
    for (auto &renderer : renderers)
        renderer.join();
    // Lets a drop still pending from the last use run before the holder goes.
    pass(0);
    EXPECT_EQ(wrong.load(), 0);
}
