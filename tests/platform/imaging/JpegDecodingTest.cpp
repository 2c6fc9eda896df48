#include "PixelChecks.h"
#include "TestFiles.h"

#include "platform/foundation/LogCapture.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/FramebufferPool.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/ImageFile.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/JpegBandStream.h"
#include "platform/imaging/JpegDecoder.h"
#include "platform/imaging/JpegFileNode.h"
#include "platform/imaging/ParallelJpegDecoder.h"
#include "platform/imaging/ProcessorEvaluation.h"
#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/Renderer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <jpeglib.h>

using namespace platform::imaging;
using platform::foundation::LogCapture;
using imagingtest::writeFile;
using testsupport::testDataPath;

namespace {

// Smooth gradients with some finer detail, as photos have.
QImage photoOf(int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(row));
        for (int column = 0; column < width; ++column) {
            const double wave = std::sin(column * 0.05) * std::cos(row * 0.07);
            line[column] = qRgb(column * 255 / width, row * 255 / height, int(127 + 100 * wave));
        }
    }
    return photo;
}

QString written(const QTemporaryDir &folder, const QString &name, const QImage &image, bool progressive = false)
{
    const QString path = folder.filePath(name);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << name.toStdString();
    return path;
}

// What Qt's writer does not offer, written by libjpeg itself: CMYK, restart markers.
struct Encoding {
    J_COLOR_SPACE colours = JCS_EXT_BGRX;   // JCS_CMYK takes an ARGB32 bitmap's bytes as inks
    int restartInterval = 0;                // in MCUs
    int restartRows = 0;                    // in MCU rows
    bool fullChroma = false;
    bool progressive = false;
};

QByteArray libjpegFile(const QImage &pixels, const Encoding &encoding)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(pixels.width());
    info.image_height = JDIMENSION(pixels.height());
    info.input_components = encoding.colours == JCS_GRAYSCALE ? 1 : 4;
    info.in_color_space = encoding.colours;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.restart_interval = unsigned(encoding.restartInterval);
    info.restart_in_rows = encoding.restartRows;
    if (encoding.fullChroma)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    if (encoding.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < pixels.height(); ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.constScanLine(y));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray data(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return data;
}

// Inks that vary in all four channels.
QImage inksOf(int width, int height)
{
    QImage inks(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            inks.setPixel(x, y, qRgba(255 - x * 255 / width, 255 - y * 255 / height, 200, 255 - (x + y) % 64));
    return inks;
}

QByteArray cmykJpeg(int width, int height)
{
    return libjpegFile(inksOf(width, height), {JCS_CMYK});
}

// Root mean square difference of two RGB32 bitmaps of one size, in 8-bit steps.
double rmse(const QImage &one, const QImage &other)
{
    double sum = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            for (int shift : {0, 8, 16}) {
                const double difference = int((a >> shift) & 255) - int((b >> shift) & 255);
                sum += difference * difference;
            }
        }
    }
    return std::sqrt(sum / (3.0 * one.width() * one.height()));
}

// Every band, in order, put back together.
QImage joined(JpegBandStream &stream, int *bandCount = nullptr)
{
    QImage whole(stream.size(), QImage::Format_RGB32);
    int bands = 0, nextTop = 0;
    while (const auto band = stream.next()) {
        EXPECT_EQ(band->top, nextTop);
        for (int row = 0; row < band->rows.height(); ++row)
            std::memcpy(whole.scanLine(band->top + row), band->rows.constScanLine(row), size_t(whole.bytesPerLine()));
        nextTop = band->top + band->rows.height();
        ++bands;
    }
    if (bandCount)
        *bandCount = bands;
    return nextTop == whole.height() ? whole : QImage();
}

}  // namespace

// The decoder replaced Qt's reader for JPEG files: the pixels and formats stay as they were.
TEST(JpegDecoding, GivesWhatQtsReaderGave)
{
    QTemporaryDir folder;
    const QImage photo = photoOf(333, 221);
    const struct {
        const char *what;
        QString path;
    } cases[] = {
        {"colour", written(folder, "colour.jpg", photo)},
        {"progressive", written(folder, "progressive.jpg", photo, true)},
        {"grey", written(folder, "grey.jpg", photo.convertToFormat(QImage::Format_Grayscale8))},
        {"CMYK", writeFile(folder, "cmyk.jpg", cmykJpeg(97, 61))},
        {"orientation 6", testDataPath("orientation6.jpg")},
    };
    for (const auto &entry : cases) {
        const QImage expected = QImageReader(entry.path).read();
        const QImage decoded = ImageFile::decode(entry.path, ImageFile::Orientation::Keep);
        ASSERT_FALSE(decoded.isNull()) << entry.what;
        EXPECT_EQ(decoded.format(), expected.format()) << entry.what;
        EXPECT_EQ(decoded, expected) << entry.what;
    }
}

TEST(JpegDecoding, DamagedAndHostileFilesAreReportedNotDecoded)
{
    QTemporaryDir folder;
    const QString goodPath = written(folder, "good.jpg", photoOf(64, 48));
    QFile file(goodPath);
    file.open(QIODevice::ReadOnly);
    const QByteArray good = file.readAll();
    // The frame header (SOF0, written by Qt as baseline) with its height and width replaced.
    QByteArray oversized = good;
    const qsizetype frame = oversized.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(frame, 0);
    oversized.replace(frame + 5, 4, QByteArray("\x9C\x40\x9C\x40", 4));   // 40000 by 40000
    // A frame of no components, which libjpeg refuses with an error of its own.
    QByteArray noComponents = good;
    noComponents[frame + 9] = 0;
    const struct {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"cut after its header", good.left(good.size() / 3)},
        {"header claiming 40000 by 40000 pixels", oversized},
        {"frame of no components", noComponents},
        {"start marker, noise, end marker", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(200, 'x') + QByteArray("\xFF\xD9", 2)},
    };
    for (const auto &entry : cases) {
        const QString path = writeFile(folder, QStringLiteral("bad.jpg"), entry.data);
        LogCapture log;
        EXPECT_TRUE(ImageFile::decode(path).isNull()) << entry.what;
        EXPECT_TRUE(ImageFile::decode(path, ImageFile::Orientation::Keep, QSize(8, 8)).isNull()) << entry.what;
        EXPECT_TRUE(log.contains(QStringLiteral("Warning: "))) << entry.what;
        JpegBandStream stream(path);
        EXPECT_FALSE(stream.next()) << entry.what;
        EXPECT_TRUE(stream.failed()) << entry.what;
    }
}

// Drawn smaller, a JPEG decodes at the smallest of libjpeg's n/8 scales that still covers the
// drawing, and looks as the whole photo scaled down to that size does.
TEST(JpegDecoding, ScaledDecodeCoversTheWantedSizeAndMatchesDecodeThenScale)
{
    QTemporaryDir folder;
    const QString path = written(folder, "photo.jpg", photoOf(1200, 800));
    const QImage whole = ImageFile::decode(path);
    const struct {
        QSize wanted;
        QSize decoded;
    } cases[] = {
        {QSize(150, 100), QSize(150, 100)},    // 1/8
        {QSize(151, 10), QSize(300, 200)},     // just over 1/8 takes 2/8
        {QSize(10, 500), QSize(750, 500)},     // 5/8, the taller side decides
        {QSize(1199, 799), QSize(1200, 800)},  // nothing smaller covers it
        {QSize(5000, 5000), QSize(1200, 800)}, // larger than the file: whole
        {QSize(), QSize(1200, 800)},           // no size: whole
    };
    // Scaled IDCT against a smooth downscale of the whole decode: within 2 of 255 on average.
    constexpr double tolerance = 2.0;
    for (const auto &entry : cases) {
        const QImage scaled = ImageFile::decode(path, ImageFile::Orientation::Apply, entry.wanted);
        ASSERT_EQ(scaled.size(), entry.decoded) << entry.wanted.width() << "x" << entry.wanted.height();
        EXPECT_EQ(JpegDecoder::outputSizeFor(QSize(1200, 800), entry.wanted), entry.decoded);
        const QImage reference = whole.scaled(entry.decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(rmse(scaled, reference), tolerance) << entry.wanted.width() << "x" << entry.wanted.height();
    }
}

namespace {

// Grain in every third pixel over smooth gradients, as the photos of the export's benchmark
// have; or, finer than any reduced scale keeps, grain in every pixel with dark lines a pixel wide
// every seventh row and column.
QImage grainyPhotoOf(int width, int height, bool fine)
{
    QImage photo = photoOf(width, height);
    std::mt19937 random(11);
    for (int row = 0; row < height; ++row) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(row));
        for (int column = 0; column < width; column += fine ? 1 : 3) {
            const int grain = int(random() % 17) - 8;
            const bool drawnLine = fine && (row % 7 == 0 || column % 7 == 0);
            const auto shifted = [&](int value) { return drawnLine ? 20 : std::clamp(value + grain, 0, 255); };
            line[column] = qRgb(shifted(qRed(line[column])), shifted(qGreen(line[column])), shifted(qBlue(line[column])));
        }
    }
    return photo;
}

// The bitmap drawn at the size by the engine's Lanczos resampling, as a holder draws its photo.
QImage drawnAt(const QImage &bitmap, const QSize &size)
{
    const double down = double(size.height()) / bitmap.height();
    const std::shared_ptr<Filter> lanczos = Filter::make(QStringLiteral("CILanczosScaleTransform"));
    lanczos->setValue(QStringLiteral("inputScale"), down);
    lanczos->setValue(QStringLiteral("inputAspectRatio"), (double(size.width()) / bitmap.width()) / down);
    lanczos->setValue(QStringLiteral("inputImage"), QVariant::fromValue(Image::fromBitmap(bitmap).clampedToExtent()));
    const QRectF drawn(QPointF(), size);
    return Context().render(lanczos->outputImage().cropped(drawn), drawn).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// A photo drawn smaller is decoded at the smallest reduced scale that covers the size drawn and
// resampled from there, still shrinking: it differs from the whole decode resampled by the
// reduced scale's own filtering only. Grain as the benchmark's photos have parts them by 0.6 of
// a level on average and 3 at most; detail a pixel wide by 12 to 15 on average and up to 79 on
// a line, less on average than Qt's smooth scaling parts from the same resampling.
TEST(JpegDecoding, AReducedDecodeDrawnSmallerLooksAsTheWholeDecodeDrawnSo)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    QTemporaryDir folder;
    const struct {
        const char *name;
        bool fine;
        QSize drawn;
        double rmse;   // in 8-bit steps
        int largest;
    } cases[] = {
        {"grain in every third pixel, at 3/8 shrunk by 0.71", false, QSize(427, 320), 1.0, 4},
        {"grain in every third pixel, at 2/8 shrunk by 0.8", false, QSize(320, 240), 1.0, 4},
        {"one-pixel detail, at 3/8 shrunk by 0.71", true, QSize(427, 320), 13.0, 64},
        {"one-pixel detail, at 5/8 shrunk by 0.9", true, QSize(900, 675), 16.0, 85},
    };
    for (const auto &test : cases) {
        const QString path = written(folder, test.fine ? "fine.jpg" : "grain.jpg", grainyPhotoOf(1600, 1200, test.fine));
        const QImage reduced = ImageFile::decode(path, ImageFile::Orientation::Apply, test.drawn);
        ASSERT_LT(reduced.width(), 1600) << test.name;
        ASSERT_GE(reduced.width(), test.drawn.width()) << test.name;
        const QImage fromReduced = drawnAt(reduced, test.drawn);
        const QImage fromWhole = drawnAt(ImageFile::decode(path), test.drawn);
        ASSERT_EQ(fromReduced.size(), test.drawn) << test.name;
        const double difference = rmse(fromReduced, fromWhole);
        const int largest = imagingtest::largestDifference(fromReduced, fromWhole);
        EXPECT_LE(difference, test.rmse) << test.name;
        EXPECT_LE(largest, test.largest) << test.name;
        // No further from it than Qt's smooth scaling of the whole decode is.
        const QImage smooth = ImageFile::decode(path).scaled(test.drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(difference, rmse(smooth, fromWhole)) << test.name;
    }
}

// The size told beforehand is the size decoded, odd sides rounded up as libjpeg rounds them.
TEST(JpegDecoding, TheOutputSizeToldBeforehandIsTheSizeDecoded)
{
    QTemporaryDir folder;
    const QString path = written(folder, "odd.jpg", photoOf(1001, 603));
    for (const QSize wanted : {QSize(1, 1), QSize(126, 10), QSize(127, 76), QSize(500, 301), QSize(877, 10), QSize(1001, 603)}) {
        JpegDecoder decoder(path);
        decoder.setWantedSize(wanted);
        EXPECT_EQ(JpegDecoder::outputSizeFor(decoder.storedSize(), wanted), decoder.outputSize())
            << wanted.width() << "x" << wanted.height();
        EXPECT_EQ(ImageFile::decode(path, ImageFile::Orientation::Keep, wanted).size(), decoder.outputSize());
    }
}

// orientation6.jpg is stored 16 by 8 and stands 8 by 16: the wanted size is an upright one.
TEST(JpegDecoding, ScaledDecodeTakesTheWantedSizeUpright)
{
    EXPECT_EQ(ImageFile::decode(testDataPath("orientation6.jpg"), ImageFile::Orientation::Apply, QSize(4, 8)).size(),
              QSize(4, 8));
    EXPECT_EQ(ImageFile::decode(testDataPath("orientation6.jpg"), ImageFile::Orientation::Apply, QSize(8, 4)).size(),
              QSize(8, 16));
    EXPECT_EQ(ImageFile::decode(testDataPath("orientation6.jpg"), ImageFile::Orientation::Keep, QSize(8, 4)).size(),
              QSize(8, 4));
}

TEST(JpegBandStreaming, BandsPutTogetherAreTheWholeDecode)
{
    QTemporaryDir folder;
    const QImage photo = photoOf(517, 1000);
    const struct {
        const char *what;
        QString path;
        QSize wanted;
        int bandRows;
        int bands;
    } cases[] = {
        {"colour in bands of 256", written(folder, "colour.jpg", photo), QSize(), 256, 4},
        {"one band", written(folder, "single.jpg", photo), QSize(), 4096, 1},
        {"grey, given as RGB32", written(folder, "grey.jpg", photo.convertToFormat(QImage::Format_Grayscale8)), QSize(), 100, 10},
        {"CMYK", writeFile(folder, "cmyk.jpg", cmykJpeg(130, 70)), QSize(), 16, 5},
        {"scaled to a quarter", written(folder, "scaled.jpg", photo), QSize(120, 250), 64, 4},
    };
    for (const auto &entry : cases) {
        JpegBandStream stream(entry.path, entry.wanted, entry.bandRows, 2);
        int bands = 0;
        const QImage put = joined(stream, &bands);
        EXPECT_FALSE(stream.failed()) << entry.what;
        EXPECT_EQ(bands, entry.bands) << entry.what;
        const QImage expected = ImageFile::decode(entry.path, ImageFile::Orientation::Keep, entry.wanted)
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(put, expected) << entry.what;
    }
}

// The consumer may stop taking bands: the decoder, waiting on a full queue, is let go.
TEST(JpegBandStreaming, AStreamLeftUnreadStopsItsDecoder)
{
    QTemporaryDir folder;
    const QString path = written(folder, "photo.jpg", photoOf(300, 2000));
    for (int taken : {0, 1, 3}) {
        JpegBandStream stream(path, QSize(), 16, 1);
        for (int band = 0; band < taken; ++band)
            EXPECT_TRUE(stream.next());
    }
}

class JpegBandUpload : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::gpu::Device::shared() || !platform::gpu::Device::shared()->makeCurrent())
            GTEST_SKIP() << "no OpenGL device";
    }

    // The texels within the source's clip as stored (the pool's texture may be larger), read
    // through a framebuffer.
    static QByteArray texelsOf(const Source &source)
    {
        auto &device = *platform::gpu::Device::shared();
        const int width = int(source.clip.width()), height = int(source.clip.height());
        QByteArray texels(qsizetype(width) * height * 4, '\0');
        const GLuint framebuffer = device.framebufferPool().bindTarget(source.texture->id);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        device.framebufferPool().release(framebuffer);
        return texels;
    }
};

TEST_F(JpegBandUpload, BandedUploadEqualsTheWholeBitmapsUpload)
{
    QTemporaryDir folder;
    const QString path = written(folder, "photo.jpg", photoOf(700, 1100));
    Renderer renderer;
    const QImage whole = ImageFile::decode(path, ImageFile::Orientation::Keep);
    const Source fromBitmap = renderer.upload(whole, whole.rect());
    JpegBandStream stream(path, QSize(), 256, 2);
    const Source fromBands = renderer.upload(stream);
    ASSERT_TRUE(fromBitmap.texture && fromBands.texture);
    EXPECT_EQ(fromBands.toTexel, fromBitmap.toTexel);
    EXPECT_EQ(fromBands.clip, fromBitmap.clip);
    EXPECT_EQ(fromBands.encoded, fromBitmap.encoded);
    const QByteArray texels = texelsOf(fromBands);
    EXPECT_NE(texels.count(texels.front()), texels.size()) << "the texture reads back as one value";
    EXPECT_TRUE(texels == texelsOf(fromBitmap));

    LogCapture log;
    JpegBandStream broken(testDataPath("truncated.jpg"));
    EXPECT_FALSE(renderer.upload(broken).texture);
}

TEST_F(JpegBandUpload, StreamedRecipeRendersAsTheDecodedBitmap)
{
    QTemporaryDir folder;
    const QString path = written(folder, "photo.jpg", photoOf(700, 1100));
    const Image streamed = ImageFile::streamedRecipe(path);
    const Image decoded = Image::fromBitmap(ImageFile::decode(path));
    ASSERT_FALSE(streamed.isNull());
    EXPECT_EQ(streamed.extent(), decoded.extent());
    // Working space counts rows up: the middle one crosses the bands' borders at 512 and 768
    // rows from the top, and a tile's border.
    const QRectF regions[] = {streamed.extent(), QRectF(100, 200, 300, 400), QRectF(650, 1050, 50, 50),
                              QRectF(600, -20, 200, 60)};
    const Context context;
    for (const QRectF &region : regions) {
        const QImage expected = context.render(decoded, region);
        ASSERT_FALSE(expected.isNull());
        EXPECT_TRUE(context.render(streamed, region) == expected)
            << region.x() << ", " << region.y() << " " << region.width() << " x " << region.height();
    }
}

TEST_F(JpegBandUpload, StreamedRecipeLeavesTurnedAndBrokenFilesToTheWholeDecode)
{
    const Image turned = ImageFile::streamedRecipe(testDataPath("orientation6.jpg"));
    ASSERT_FALSE(turned.isNull());
    EXPECT_EQ(turned.extent(), QRectF(0, 0, 8, 16));
    EXPECT_EQ(turned.properties().value(ImageProperty::orientation).toInt(), 6);

    LogCapture log;
    EXPECT_TRUE(ImageFile::streamedRecipe(testDataPath("truncated.jpg")).isNull());
    // A file that no longer decodes when rendered fails the render, however many tiles it has.
    const Image broken(std::make_shared<JpegFileNode>(testDataPath("truncated.jpg"), QSize(1500, 1200)));
    EXPECT_TRUE(Context().render(broken, broken.extent()).isNull());
}

// On the processor a streamed photo gives the rows the device's texture gives, whatever part of
// it is drawn, read between its pixels or changed, colour or grey, with no device call.
TEST_F(JpegBandUpload, StreamedPhotoDrawnOnTheProcessorGivesTheDevicesRows)
{
    QTemporaryDir folder;
    const QImage photo = imagingtest::grainyStripes(700, 1100);
    const QString colour = written(folder, "photo.jpg", photo);
    const QString grey = written(folder, "grey.jpg", photo.convertToFormat(QImage::Format_Grayscale8));
    QTransform turn;
    turn.translate(350, 550).rotate(17).translate(-350, -550);
    const auto filtered = [](const char *name, const Image &input, const QVariantMap &values) {
        auto filter = Filter::make(QString::fromLatin1(name));
        filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
        for (auto value = values.begin(); value != values.end(); ++value)
            filter->setValue(value.key(), value.value());
        return filter->outputImage();
    };
    const auto exposed = [&](const Image &input) { return filtered("CIExposureAdjust", input, {{QStringLiteral("inputEV"), 0.6}}); };
    const auto resampled = [&](const Image &input, double scale) {
        return filtered("CILanczosScaleTransform", input, {{QStringLiteral("inputScale"), scale}});
    };
    const struct {
        const char *name;
        QString path;
        std::function<Image(const Image &)> recipe;
        QRectF rect;   // empty: the output's extent
    } cases[] = {
        {"whole, over two tiles", colour, [](const Image &image) { return image; }, {}},
        {"a band along the top", colour, [](const Image &image) { return image; }, QRectF(0, 1040, 700, 60)},
        {"a corner partly outside", colour, [](const Image &image) { return image; }, QRectF(600, -20, 200, 60)},
        {"grey, whole", grey, [](const Image &image) { return image; }, {}},
        {"turned, read between pixels", colour, [&](const Image &image) { return image.transformed(turn); }, {}},
        {"moved by part of a pixel", colour,
         [](const Image &image) { return image.transformed(QTransform::fromTranslate(0.37, -0.61)); }, QRectF(-10, 900, 300, 250)},
        {"its colours changed", grey, exposed, QRectF(100, 200, 300, 400)},
        {"shrunk to 0.23", colour, [&](const Image &image) { return resampled(image, 0.23); }, {}},
        {"shrunk to 0.77, grey", grey, [&](const Image &image) { return resampled(image, 0.77); }, {}},
    };
    for (const auto &test : cases) {
        const auto recipe = [&] { return test.recipe(ImageFile::streamedRecipe(test.path)); };
        const imagingtest::Rendered device = imagingtest::renderedWith(false, recipe, test.rect);
        const imagingtest::Rendered processor = imagingtest::renderedWith(true, recipe, test.rect);
        ASSERT_FALSE(device.bitmap.isNull()) << test.name;
        ASSERT_FALSE(processor.bitmap.isNull()) << test.name;
        EXPECT_LE(imagingtest::largestDifference(processor.bitmap, device.bitmap), 1) << test.name;
        EXPECT_GT(device.passes, 0) << test.name;
        EXPECT_TRUE(processor.withoutDevice) << test.name;
        EXPECT_EQ(processor.passes, 0) << test.name;
    }

    LogCapture log;
    const imagingtest::PathChosen processor(true);
    const Image broken(std::make_shared<JpegFileNode>(testDataPath("truncated.jpg"), QSize(1500, 1200)));
    EXPECT_TRUE(Context().render(broken, broken.extent()).isNull());
}

// An evaluation decodes the file once and keeps the picture while it lives, and no longer.
TEST(JpegFileOnTheProcessor, AnEvaluationDecodesTheFileOnceAndKeepsItNoLonger)
{
    QTemporaryDir folder;
    const QString path = written(folder, "photo.jpg", photoOf(300, 200));
    const Image streamed = ImageFile::streamedRecipe(path);
    ASSERT_FALSE(streamed.isNull());
    const QRect part(20, 30, 100, 80);
    LogCapture log;
    {
        ProcessorEvaluation evaluation;
        ASSERT_TRUE(evaluation.evaluable(*streamed.node()));
        // Gone after the evaluation opened it: its pixels are the picture decoded then.
        ASSERT_TRUE(QFile::remove(path));
        const std::optional<ProcessorEvaluation::Pixels> pixels = evaluation.pixelsOver(streamed.node(), part);
        ASSERT_TRUE(pixels);
        EXPECT_GT(pixels->at(50, 50)[3], 0.99f);
        // Steps that look at the photo's layers apart from the evaluation find the same picture.
        EXPECT_TRUE(ProcessorScene::of(*streamed.node()));
    }
    // The next evaluation decodes it anew, and finds it gone.
    EXPECT_FALSE(ProcessorEvaluation().evaluable(*streamed.node()));
}

namespace {

QImage serialDecode(const QByteArray &file)
{
    JpegDecoder decoder(file);
    QImage bitmap(decoder.outputSize(), decoder.outputFormat());
    return decoder.readRows(bitmap) == bitmap.height() ? bitmap : QImage();
}

}  // namespace

// Restart segments decoded in stripes on several threads give the pixels of one pass, whatever
// the chroma sampling, the interval and the stripes' number.
TEST(ParallelJpegDecoding, StripesEqualOnePass)
{
    const QImage photo = photoOf(517, 300);   // 33 MCUs a row at 4:2:0, 19 rows of them
    const struct {
        const char *what;
        QByteArray file;
    } cases[] = {
        {"4:2:0, a restart every MCU row", libjpegFile(photo, {JCS_EXT_BGRX, 0, 1})},
        {"4:2:0, every 3 MCUs", libjpegFile(photo, {JCS_EXT_BGRX, 3})},
        {"4:2:0, every 7 MCUs: stripes of 7 rows", libjpegFile(photo, {JCS_EXT_BGRX, 7})},
        {"4:4:4, every 2 MCU rows", libjpegFile(photo, {JCS_EXT_BGRX, 0, 2, true})},
        {"grey", libjpegFile(photo.convertToFormat(QImage::Format_Grayscale8), {JCS_GRAYSCALE, 0, 1})},
        {"CMYK", libjpegFile(inksOf(200, 131), {JCS_CMYK, 0, 1})},
    };
    QTemporaryDir folder;
    for (const auto &entry : cases) {
        const QImage serial = serialDecode(entry.file);
        ASSERT_FALSE(serial.isNull()) << entry.what;
        for (int threads : {2, 3, 8}) {
            QImage parallel(serial.size(), serial.format());
            parallel.fill(0);
            ASSERT_TRUE(ParallelJpegDecoder::decodeInto(entry.file, parallel, threads)) << entry.what << threads;
            EXPECT_EQ(parallel, serial) << entry.what << " in " << threads << " stripes";
        }
        EXPECT_EQ(ImageFile::decode(writeFile(folder, QStringLiteral("restarts.jpg"), entry.file),
                                    ImageFile::Orientation::Keep),
                  serial)
            << entry.what;
    }
}

TEST(ParallelJpegDecoding, FilesItCannotSplitAreLeftToOnePass)
{
    const QImage photo = photoOf(300, 200);
    QByteArray missingMarker = libjpegFile(photo, {JCS_EXT_BGRX, 0, 1});
    missingMarker.remove(missingMarker.indexOf(QByteArray("\xFF\xD3", 2)), 2);
    const struct {
        const char *what;
        QByteArray file;
        int threads;
    } cases[] = {
        {"no restart markers", libjpegFile(photo, {}), 4},
        {"progressive", libjpegFile(photo, {JCS_EXT_BGRX, 0, 1, false, true}), 4},
        {"one thread", libjpegFile(photo, {JCS_EXT_BGRX, 0, 1}), 1},
        {"a restart marker missing", missingMarker, 4},
        {"cut short", libjpegFile(photo, {JCS_EXT_BGRX, 0, 1}).left(3000), 4},
    };
    for (const auto &entry : cases) {
        QImage bitmap(photo.size(), QImage::Format_RGB32);
        EXPECT_FALSE(ParallelJpegDecoder::decodeInto(entry.file, bitmap, entry.threads)) << entry.what;
    }
}
