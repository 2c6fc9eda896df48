#include "TestFiles.h"

#include "platform/foundation/LogCapture.h"
#include "platform/imaging/ImageFile.h"
#include "platform/imaging/ImageMetadata.h"
#include "support/FinishesWithin.h"
#include "support/SocketFile.h"
#include "support/TestData.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace platform::imaging;
using platform::foundation::LogCapture;
using imagingtest::writeFile;
using testsupport::testDataPath;

namespace {

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace

// The photo is stored 16 by 8, red left and blue right, with orientation 6: turned upright it
// stands 8 by 16 with red on top.
TEST(ImageFileDecoding, OrientationIsAppliedOnlyWhenAsked)
{
    const QImage upright = ImageFile::decode(testDataPath("orientation6.jpg"));
    ASSERT_EQ(upright.size(), QSize(8, 16));
    EXPECT_TRUE(isRed(upright.pixel(4, 2)));
    EXPECT_TRUE(isBlue(upright.pixel(4, 13)));

    const QImage stored = ImageFile::decode(testDataPath("orientation6.jpg"), ImageFile::Orientation::Keep);
    ASSERT_EQ(stored.size(), QSize(16, 8));
    EXPECT_TRUE(isRed(stored.pixel(2, 4)));
    EXPECT_TRUE(isBlue(stored.pixel(13, 4)));
}

TEST(ImageFileDecoding, PngKeepsItsAlpha)
{
    const QImage image = ImageFile::decode(testDataPath("alpha.png"));
    ASSERT_EQ(image.size(), QSize(4, 4));
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(3, 3), qRgba(0, 255, 0, 255));
}

// 16-bit RGB with a transparency colour: every sample exact, and transparent exactly where the
// pixel is the transparency colour at 16 bits (see data/make_rgb16_transparency.py).
TEST(ImageFileDecoding, SixteenBitRgbPngWithATransparencyColour)
{
    const QImage image = ImageFile::decode(testDataPath("rgb16-transparency.png"));
    ASSERT_EQ(image.size(), QSize(4, 2));
    ASSERT_EQ(image.format(), QImage::Format_RGBA64);
    struct Sample {
        quint16 red, green, blue, alpha;
    };
    const Sample expected[2][4] = {
        {{0x1234, 0x5678, 0x9ABC, 0}, {0x1235, 0x5678, 0x9ABC, 0xFFFF}, {0xFFFF, 0, 0, 0xFFFF}, {0, 0x8080, 0xFFFF, 0xFFFF}},
        {{0x12FF, 0x56FF, 0x9AFF, 0xFFFF}, {0, 0, 0, 0xFFFF}, {0x1234, 0x5678, 0x9ABC, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
    };
    for (int y = 0; y < 2; ++y) {
        const auto *row = reinterpret_cast<const QRgba64 *>(image.constScanLine(y));
        for (int x = 0; x < 4; ++x) {
            const Sample &e = expected[y][x];
            EXPECT_EQ((std::array<quint16, 4>{e.red, e.green, e.blue, e.alpha}),
                      (std::array<quint16, 4>{row[x].red(), row[x].green(), row[x].blue(), row[x].alpha()}))
                << "pixel " << x << "," << y;
        }
    }
}

// Button artwork comes as TIFF, photos from phones as HEIC: both decode to the stored halves.
TEST(ImageFileDecoding, TiffAndHeicFilesDecode)
{
    const struct {
        const char *name;
        QSize size;
        bool hasAlpha;
    } cases[] = {{"halves.tiff", QSize(16, 8), true}, {"halves.heic", QSize(64, 16), false}};
    for (const auto &entry : cases) {
        const QImage image = ImageFile::decode(testDataPath(entry.name));
        ASSERT_EQ(image.size(), entry.size) << entry.name;
        EXPECT_TRUE(isRed(image.pixel(entry.size.width() / 4, entry.size.height() / 2))) << entry.name;
        EXPECT_TRUE(isBlue(image.pixel(entry.size.width() * 3 / 4, entry.size.height() / 2))) << entry.name;
        if (entry.hasAlpha) {
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << entry.name;
        }
    }
}

namespace {

bool heifLibraryLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libheif.so");
}

// In a fresh process: reads a TIFF, then a HEIC picture, and says whether libheif was loaded
// after each.
[[noreturn]] void readTiffThenHeic()
{
    const bool tiffRead = !ImageFile::decode(testDataPath("halves.tiff")).isNull();
    const bool loadedForTiff = heifLibraryLoaded();
    const bool heicRead = !ImageFile::decode(testDataPath("halves.heic")).isNull();
    std::fprintf(stderr, "tiff %d, loaded %d; heic %d, loaded %d\n", tiffRead, loadedForTiff, heicRead, heifLibraryLoaded());
    std::exit(0);
}

}  // namespace

// libheif, with the codecs it brings, is loaded when the first HEIF picture is read, not with
// the program.
TEST(ImageFileDecoding, TheHeifLibraryIsLoadedOnlyForHeifPictures)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readTiffThenHeic(), testing::ExitedWithCode(0), "tiff 1, loaded 0; heic 1, loaded 1");
}

TEST(ImageFileDecoding, BrokenFilesGiveNoImageAndAWarning)
{
    QTemporaryDir folder;
    const QByteArray png = contentsOf(testDataPath("alpha.png"));
    const QByteArray rgb16 = contentsOf(testDataPath("rgb16-transparency.png"));
    const struct {
        const char *what;
        QString path;
    } cases[] = {
        {"JPEG cut in half", testDataPath("truncated.jpg")},
        {"PNG cut short", writeFile(folder, "cut.png", png.left(png.size() - 20))},
        {"16-bit PNG with a transparency colour cut short", writeFile(folder, "cut16.png", rgb16.left(rgb16.size() - 20))},
        {"16-bit PNG with a transparency colour cut in its header", writeFile(folder, "head16.png", rgb16.left(40))},
        {"header claiming 100000 by 100000 pixels", testDataPath("oversized.png")},
        {"text with an image name", writeFile(folder, "notes.jpg", "just some words")},
        {"empty file", writeFile(folder, "empty.png", QByteArray())},
        {"missing file", folder.filePath("missing.png")},
        {"PDF header without a document", writeFile(folder, "broken.pdf", "%PDF-1.4\nnothing else")},
        {"HEIC brand without content", writeFile(folder, "broken.heic", QByteArray("\0\0\0\x18" "ftypheic", 12) + QByteArray(12, '\0'))},
    };
    for (const auto &entry : cases) {
        LogCapture log;
        EXPECT_TRUE(ImageFile::decode(entry.path).isNull()) << entry.what;
        EXPECT_TRUE(log.contains(QStringLiteral("Warning: "))) << entry.what;
        EXPECT_TRUE(ImageFile::decodeRecipe(entry.path).isNull()) << entry.what;
    }
}

// A named pipe, a socket or a device in place of a picture: every reader refuses it at once with
// a warning saying what it is, where it would wait for a writer or read for ever.
TEST(ImageFileDecoding, WhatIsNoRegularFileIsRefusedWithoutWaiting)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pipe = folder.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString socket = folder.filePath(QStringLiteral("socket.png"));
    ASSERT_TRUE(testsupport::bindSocketFile(socket));
    const QString device = folder.filePath(QStringLiteral("zero.jpg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const struct {
        const char *reader;
        std::function<bool(const QString &)> readsNothing;
    } readers[] = {
        {"decode", [](const QString &path) { return ImageFile::decode(path).isNull(); }},
        {"decode scaled", [](const QString &path) { return ImageFile::decode(path, ImageFile::Orientation::Apply, QSize(8, 8)).isNull(); }},
        {"recipe", [](const QString &path) { return ImageFile::decodeRecipe(path).isNull(); }},
        {"streamed recipe", [](const QString &path) { return ImageFile::streamedRecipe(path).isNull(); }},
        {"PDF page", [](const QString &path) { return !ImageFile::isPdf(path) && !ImageFile::pdfPageSize(path)
                                                      && ImageFile::renderPdfPage(path, QSize(8, 8)).isNull(); }},
        {"properties", [](const QString &path) { return !ImageMetadata::read(path); }},
    };
    for (const auto &reader : readers) {
        // A socket's file cannot even be opened: some readers find that out, others ask first.
        const std::pair<QString, QRegularExpression> items[] = {
            {pipe, QRegularExpression(QStringLiteral("a named pipe"))},
            {socket, QRegularExpression(QStringLiteral("No such device|a socket"))},
            {device, QRegularExpression(QStringLiteral("a device"))},
        };
        for (const auto &[path, kind] : items) {
            SCOPED_TRACE(std::string(reader.reader) + " of " + path.toStdString());
            auto log = std::make_shared<LogCapture>();
            auto refused = std::make_shared<std::atomic<bool>>(false);
            ASSERT_TRUE(testsupport::finishesWithin(std::chrono::seconds(60), [&reader, path = path, refused] {
                *refused = reader.readsNothing(path);
            }));
            EXPECT_TRUE(*refused);
            if (QByteArray(reader.reader) != "PDF page") {
                EXPECT_TRUE(log->lines().join(QLatin1Char('\n')).contains(kind)) << log->lines().join(QLatin1Char('\n')).toStdString();
            }
        }
    }
}

TEST(ImageFileDecoding, PdfFirstPageIsDrawnAtItsSizeInPoints)
{
    const QString path = testDataPath("page500x250.pdf");
    EXPECT_TRUE(ImageFile::isPdf(path));
    EXPECT_FALSE(ImageFile::isPdf(testDataPath("alpha.png")));
    ASSERT_EQ(ImageFile::pdfPageSize(path), QSizeF(500, 250));
    EXPECT_EQ(ImageFile::decode(path).size(), QSize(500, 250));
    const QImage large = ImageFile::renderPdfPage(path, QSize(1536, 768));
    ASSERT_EQ(large.size(), QSize(1536, 768));
    EXPECT_EQ(qAlpha(large.pixel(768, 384)), 255);
}

TEST(ImageFileMetadata, CameraEntriesAreReadIntoTheirDictionaries)
{
    const auto properties = ImageMetadata::read(testDataPath("orientation6.jpg"));
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value(ImageProperty::orientation).toInt(), 6);
    EXPECT_EQ(properties->value(ImageProperty::pixelWidth).toInt(), 16);
    const QVariantMap tiff = properties->value(ImageProperty::tiffDictionary).toMap();
    EXPECT_EQ(tiff.value(ImageProperty::model).toString(), QStringLiteral("Test Camera 1"));
    EXPECT_EQ(tiff.value(QStringLiteral("Make")).toString(), QStringLiteral("Quorvanta"));
    const QVariantMap exif = properties->value(ImageProperty::exifDictionary).toMap();
    EXPECT_DOUBLE_EQ(exif.value(ImageProperty::focalLength).toDouble(), 35.0);
    EXPECT_EQ(exif.value(QStringLiteral("DateTimeOriginal")).toString(), QStringLiteral("2024:05:17 10:30:00"));

    const auto plain = ImageMetadata::read(testDataPath("alpha.png"));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->contains(ImageProperty::orientation));
    EXPECT_FALSE(plain->contains(ImageProperty::exifDictionary));

    LogCapture log;
    EXPECT_FALSE(ImageMetadata::read(testDataPath("missing.jpg")));
}

// lens-range.jpg is a copy of the canvas tests' camera-lens-range.jpg: an 18-55 mm f/3.5-5.6 lens.
TEST(ImageFileMetadata, TheLensRangeIsReadAndWrittenAsFourNumbers)
{
    const auto properties = ImageMetadata::read(testDataPath("lens-range.jpg"));
    ASSERT_TRUE(properties);
    const QVariantMap exif = properties->value(ImageProperty::exifDictionary).toMap();
    const QVariantList lens = exif.value(ImageProperty::lensRange).toList();
    ASSERT_EQ(lens.size(), 4);
    const double expected[] = {18, 55, 3.5, 5.6};
    for (int index = 0; index < 4; ++index)
        EXPECT_NEAR(lens.at(index).toDouble(), expected[index], 1e-6) << index;
    EXPECT_FALSE(ImageMetadata::read(testDataPath("orientation6.jpg"))
                     ->value(ImageProperty::exifDictionary).toMap().contains(ImageProperty::lensRange));

    // Written into another JPEG, the list reads back the same.
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::gray);
    const auto data = ImageFile::encode(bitmap, ImageFile::Format::Jpeg, {{ImageProperty::exifDictionary, exif}}, 0.9);
    ASSERT_TRUE(data);
    QTemporaryDir folder;
    const auto reread = ImageMetadata::read(writeFile(folder, "lens.jpg", *data));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->value(ImageProperty::exifDictionary).toMap().value(ImageProperty::lensRange), QVariant(lens));
}

TEST(ImageFileMetadata, RecipeCarriesTheFileProperties)
{
    const Image recipe = ImageFile::decodeRecipe(testDataPath("orientation6.jpg"));
    ASSERT_FALSE(recipe.isNull());
    EXPECT_EQ(recipe.extent(), QRectF(0, 0, 8, 16));
    EXPECT_EQ(recipe.properties().value(ImageProperty::orientation).toInt(), 6);
}

TEST(ImageFileEncoding, EmbeddedPropertiesReadBackInBothFormats)
{
    QImage bitmap(6, 4, QImage::Format_ARGB32);
    bitmap.fill(qRgba(0, 0, 255, 128));
    const QVariantMap properties{{ImageProperty::orientation, 1},
                                 {ImageProperty::tiffDictionary, QVariantMap{{ImageProperty::software, QStringLiteral("Quorvanta 1.0")}}}};
    const struct {
        ImageFile::Format format;
        const char *name;
        bool keepsAlpha;
    } cases[] = {{ImageFile::Format::Jpeg, "out.jpg", false}, {ImageFile::Format::Png, "out.png", true}};
    QTemporaryDir folder;
    for (const auto &entry : cases) {
        const auto data = ImageFile::encode(bitmap, entry.format, properties, 0.9);
        ASSERT_TRUE(data) << entry.name;
        const QString path = writeFile(folder, entry.name, *data);
        const auto read = ImageMetadata::read(path);
        ASSERT_TRUE(read) << entry.name;
        EXPECT_EQ(read->value(ImageProperty::orientation).toInt(), 1) << entry.name;
        EXPECT_EQ(read->value(ImageProperty::tiffDictionary).toMap().value(ImageProperty::software).toString(),
                  QStringLiteral("Quorvanta 1.0"))
            << entry.name;
        const QImage decoded = ImageFile::decode(path);
        ASSERT_EQ(decoded.size(), QSize(6, 4)) << entry.name;
        EXPECT_EQ(decoded.hasAlphaChannel(), entry.keepsAlpha) << entry.name;
    }
}

TEST(ImageFileEncoding, EmptyImageIsRefused)
{
    LogCapture log;
    EXPECT_FALSE(ImageFile::encode(QImage(), ImageFile::Format::Png));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: ")));
}

TEST(ImageFileThreads, DecodingAndMetadataFromSeveralThreadsAtOnce)
{
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i) {
        threads.emplace_back([&failures] {
            for (int round = 0; round < 5; ++round) {
                const auto properties = ImageMetadata::read(testDataPath("orientation6.jpg"));
                if (!properties || properties->value(ImageProperty::orientation).toInt() != 6
                    || ImageFile::decode(testDataPath("orientation6.jpg")).size() != QSize(8, 16))
                    ++failures;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}
