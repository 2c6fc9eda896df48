#include "platform/imaging/LargeBitmap.h"
#include "platform/imaging/ImageFile.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

using namespace platform::imaging;

// Large or small, the bitmap is laid out as QImage lays it out, and its pixels outlive the
// bitmap they were made in as long as a copy holds them.
TEST(LargeBitmap, BehavesAsAnOrdinaryQImage)
{
    const struct {
        QSize size;
        QImage::Format format;
    } cases[] = {
        {{10, 10}, QImage::Format_RGB32},
        {{3001, 1000}, QImage::Format_ARGB32_Premultiplied},
        {{4001, 2201}, QImage::Format_Grayscale8},   // rows padded to whole words
    };
    for (const auto &test : cases) {
        QImage copy;
        {
            QImage bitmap = largeBitmap(test.size, test.format);
            ASSERT_EQ(bitmap.size(), test.size);
            ASSERT_EQ(bitmap.format(), test.format);
            EXPECT_EQ(bitmap.bytesPerLine(), QImage(test.size, test.format).bytesPerLine());
            bitmap.fill(Qt::white);
            bitmap.setPixel(test.size.width() - 1, test.size.height() - 1, qRgb(0, 0, 0));
            copy = bitmap;
        }
        EXPECT_EQ(copy.pixel(0, 0), qRgb(255, 255, 255)) << test.size.width();
        EXPECT_EQ(copy.pixel(test.size.width() - 1, test.size.height() - 1), qRgb(0, 0, 0)) << test.size.width();
    }
}

// Large photos are decoded into such a bitmap, with the pixels Qt's reader gives.
TEST(LargeBitmap, LargePhotosDecodeAsQtsReaderDecodesThem)
{
    QTemporaryDir folder;
    QImage photo(3000, 1000, QImage::Format_RGB32);
    for (int row = 0; row < photo.height(); ++row)
        for (int column = 0; column < photo.width(); ++column)
            photo.setPixel(column, row, qRgb(column % 256, row % 256, (column ^ row) % 256));
    for (const char *name : {"photo.jpg", "photo.png"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QImageWriter(path).write(photo));
        EXPECT_EQ(ImageFile::decode(path, ImageFile::Orientation::Keep), QImageReader(path).read()) << name;
    }
}
