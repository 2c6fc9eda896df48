#include "platform/appkit/Image.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::appkit::CapInsets;
using platform::appkit::Image;
using platform::foundation::Bundle;
using platform::foundation::PropertyList;

namespace {

QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

QByteArray onePagePdf(const QSizeF &points)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(points, QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, points.width(), points.height()), Qt::red);
    }
    return data;
}

}  // namespace

TEST(ImageTest, NamedImagesTakeTheirDoubleSizeVariantAndTableRow)
{
    QTemporaryDir folder;
    filled({20, 10}, Qt::red).save(folder.filePath("Frame.png"));
    filled({40, 20}, Qt::blue).save(folder.filePath("Frame@2x.png"));
    filled({8, 8}, Qt::green).save(folder.filePath("Only@2x.png"));
    QVariantMap table{{"Frame", QVariantMap{{"template", true}, {"capInsets", QVariantList{1, 2, 3, 4}}}}};
    ASSERT_TRUE(PropertyList::writeFile(folder.filePath(Image::imageTableName()), table));
    const Bundle bundle(folder.path());

    const auto frame = Image::named("Frame", bundle);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSizeF(20, 10));
    ASSERT_EQ(frame->representations().size(), 2u);
    EXPECT_TRUE(frame->isTemplate());
    EXPECT_EQ(frame->capInsets(), (CapInsets{1, 2, 3, 4}));
    // Pixel ratio 1 takes the small bitmap, 2 the large one.
    EXPECT_EQ(frame->cgImage(1.0).size(), QSize(20, 10));
    EXPECT_EQ(frame->cgImage(2.0).size(), QSize(40, 20));

    const auto only = Image::named("Only", bundle);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->size(), QSizeF(4, 4));
    EXPECT_FALSE(only->isTemplate());
    EXPECT_FALSE(Image::named("Missing", bundle));
    EXPECT_FALSE(Image::named("../Frame", bundle));
}

TEST(ImageTest, PdfPagesDrawAtAnyScale)
{
    const auto image = Image::fromPdfData(onePagePdf({30, 20}));
    ASSERT_TRUE(image);
    EXPECT_NEAR(image->size().width(), 30, 0.5);
    EXPECT_TRUE(image->representations().front().isPdf());
    const QImage drawn = image->cgImage(2.0);
    EXPECT_EQ(drawn.size(), QSize(60, 40));
    EXPECT_EQ(drawn.pixelColor(30, 20), QColor(Qt::red));
    EXPECT_FALSE(Image::fromPdfData("%PDF-1.4 broken"));
}

TEST(ImageTest, DamagedFilesAndEmptyImagesGiveNothing)
{
    QTemporaryDir folder;
    QFile damaged(folder.filePath("bad.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x89PNG\r\n\x1a\n garbage");
    damaged.close();
    EXPECT_FALSE(Image::fromFile(damaged.fileName()));
    const Image empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.cgImage().isNull());
    EXPECT_EQ(empty.bestRepresentation(QRectF(0, 0, 10, 10)), nullptr);
}
