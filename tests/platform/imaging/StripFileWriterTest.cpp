#include "PixelChecks.h"

#include "platform/imaging/Context.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/StripFileWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

using namespace platform::imaging;

namespace {

// Taller than two render tiles, with opaque, translucent and empty parts, turned a little so
// that every strip holds pixels read between texels.
Image tallPicture()
{
    QImage bitmap = imagingtest::gradientBitmap(300, 2300).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(0, 0, 100, 2300), QColor(200, 40, 90, 100));
    painter.fillRect(QRect(100, 1000, 50, 100), Qt::transparent);
    painter.end();
    const QTransform turn = QTransform().translate(150, 1150).rotate(3).translate(-150, -1150);
    return Image::fromBitmap(bitmap).transformed(turn).cropped(QRectF(0, 0, 300, 2300));
}

QImage readBack(const QString &path)
{
    QImageReader reader(path);
    return reader.read();
}

}  // namespace

// Written a strip at a time, a file holds exactly the pixels that Qt's writers make of the
// whole rendered image.
TEST(StripFileWriter, StripsGiveTheSamePixelsAsTheWholeImage)
{
    QTemporaryDir folder;
    const Image picture = tallPicture();
    const QImage whole = Context().render(picture, picture.extent());
    for (const char *name : {"strips.tif", "strips.jpg"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(Context().write(picture, picture.extent(), path)) << name;
        const QImage strips = readBack(path);
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, QFileInfo(path).suffix().toLatin1()).write(whole));
        const QImage expected = QImage::fromData(encoded).convertToFormat(strips.format());
        ASSERT_EQ(strips.size(), whole.size()) << name;
        int differing = 0;
        for (int row = 0; row < strips.height(); ++row) {
            for (int column = 0; column < strips.width(); ++column) {
                if (strips.pixel(column, row) != expected.pixel(column, row) && ++differing <= 3)
                    ADD_FAILURE() << name << " differs at " << column << "," << row;
            }
        }
        EXPECT_EQ(differing, 0) << name;
    }
}

// A file is either whole or absent: a writer that fails or is given up leaves nothing behind.
TEST(StripFileWriter, UnfinishedFilesAreRemoved)
{
    QTemporaryDir folder;
    struct Case {
        const char *name;
        bool narrowStrip;   // a strip narrower than the image is refused; otherwise rows are missing
    };
    for (const Case &test : {Case{"narrow.tif", true}, Case{"short.tif", false}, Case{"short.jpg", false}}) {
        const QString path = folder.filePath(QString::fromLatin1(test.name));
        {
            auto writer = StripFileWriter::create(path, {}, QSize(4, 4));
            ASSERT_TRUE(writer) << test.name;
            QImage strip(4, 2, writer->stripFormat());
            strip.fill(Qt::red);
            EXPECT_TRUE(writer->write(strip)) << test.name;
            if (test.narrowStrip) {
                EXPECT_FALSE(writer->write(QImage(3, 2, writer->stripFormat()))) << test.name;
            }
            EXPECT_FALSE(writer->finish()) << test.name;
        }
        EXPECT_FALSE(QFile::exists(path)) << test.name;
    }
    const QString nowhere = folder.filePath(QStringLiteral("missing folder/image.tif"));
    EXPECT_FALSE(Context().write(tallPicture(), QRectF(0, 0, 10, 10), nowhere));
    EXPECT_FALSE(QFile::exists(nowhere));
}

// A JPEG written with an EXIF segment carries its entries, read back as any camera file's, and
// the same pixels as one written without.
TEST(StripFileWriter, AJpegTakesItsMetadataAsItIsWritten)
{
    QTemporaryDir folder;
    const QVariantMap properties{
        {ImageProperty::orientation, 6},
        {ImageProperty::tiffDictionary, QVariantMap{{ImageProperty::software, QStringLiteral("Made here")}}},
        {ImageProperty::exifDictionary, QVariantMap{{ImageProperty::focalLength, 35.0}}}};
    const QByteArray segment = ImageMetadata::exifSegment(properties);
    ASSERT_TRUE(segment.startsWith(QByteArray("Exif\0\0", 6)));
    const Image picture = tallPicture();
    const QRectF part(0, 0, 300, 400);
    const QString plain = folder.filePath(QStringLiteral("plain.jpg"));
    const QString tagged = folder.filePath(QStringLiteral("tagged.jpg"));
    ASSERT_TRUE(Context().write(picture, part, plain));
    ASSERT_TRUE(Context().write(picture, part, tagged, {}, segment));

    const std::optional<QVariantMap> read = ImageMetadata::read(tagged);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value(ImageProperty::orientation).toInt(), 6);
    EXPECT_EQ(read->value(ImageProperty::tiffDictionary).toMap().value(ImageProperty::software).toString(),
              QStringLiteral("Made here"));
    EXPECT_DOUBLE_EQ(read->value(ImageProperty::exifDictionary).toMap().value(ImageProperty::focalLength).toDouble(), 35.0);
    EXPECT_FALSE(ImageMetadata::read(plain)->contains(ImageProperty::orientation));

    QImageReader plainReader(plain), taggedReader(tagged);
    // The orientation is for viewers; the stored pixels are compared as stored.
    plainReader.setAutoTransform(false);
    taggedReader.setAutoTransform(false);
    EXPECT_EQ(taggedReader.read(), plainReader.read());
}

TEST(StripFileWriter, FormatsFollowTheNameUnlessGiven)
{
    EXPECT_TRUE(StripFileWriter::supports(QStringLiteral("a.TIF")));
    EXPECT_TRUE(StripFileWriter::supports(QStringLiteral("a.jpeg")));
    EXPECT_TRUE(StripFileWriter::supports(QStringLiteral("a.png"), "jpg"));
    EXPECT_FALSE(StripFileWriter::supports(QStringLiteral("a.png")));
    EXPECT_FALSE(StripFileWriter::supports(QStringLiteral("a.tif"), "png"));
}
