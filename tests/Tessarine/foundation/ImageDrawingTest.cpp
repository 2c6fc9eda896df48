/*
 * Paints images into transparent bitmaps and reads single pixels back to check template, tinted
 * and centred drawing. The templates carry small holes, so a stretched, moved or repeated part
 * shows as a wrong count or position of transparent pixels. Painters live in inner blocks, so
 * painting has ended before the pixels are read. Further tests cover the lookup of named images in
 * two bundles and the size of fitted copies.
 */
#include "Tessarine/foundation/ImageDrawing.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::appkit::CapInsets;
using platform::appkit::Image;
using platform::foundation::Bundle;
using platform::foundation::LogCapture;

namespace {

// A 20 × 20 point template at `scale` pixels a point: opaque, with a one-point hole at the
// centre of each 5 × 5 corner, so that a scaled corner would show a larger or moved hole.
Image cornerTemplate(int scale = 1)
{
    QImage bitmap(20 * scale, 20 * scale, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::black);
    // Hole positions are in points and are scaled to pixels here: at scale 2 the hole (2, 2)
    // covers the four pixels from (4, 4) to (5, 5).
    for (const QPoint hole : {QPoint(2, 2), QPoint(17, 2), QPoint(2, 17), QPoint(17, 17)})
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                bitmap.setPixelColor(hole * scale + QPoint(dx, dy), Qt::transparent);
    Image image = Image::fromBitmap(bitmap, scale);
    // As a template the image supplies only its shape: the tests expect the drawing colour where
    // the bitmap is black.
    image.setTemplate(true);
    image.setCapInsets({5, 5, 5, 5});
    return image;
}

QImage canvas(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and the tests count on untouched ones being
    // transparent.
    image.fill(Qt::transparent);
    return image;
}

// Counts device pixels, not points, so a one-point hole counts four times on a bitmap with pixel
// ratio 2.
int transparentCount(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).alpha() == 0;
    return count;
}

}  // namespace

// The source holes at 17 lie 3 points before the far edge, so in a 100 × 30 destination they
// belong at 100 − 3 = 97 and 30 − 3 = 27.
TEST(ImageDrawingTest, TemplatesKeepTheirCornersAndStretchTheMiddle)
{
    QImage target = canvas({100, 30});
    {
        QPainter painter(&target);
        drawTemplate(painter, cornerTemplate(), QRectF(0, 0, 100, 30), Qt::red);
    }
    // Each corner's one-pixel hole lands unscaled at the same place from its corner.
    for (const QPoint hole : {QPoint(2, 2), QPoint(97, 2), QPoint(2, 27), QPoint(97, 27)})
        EXPECT_EQ(target.pixelColor(hole).alpha(), 0) << hole.x() << "," << hole.y();
    // Exactly the four holes: a seam between the stretched parts or a repeated hole would raise
    // the count.
    EXPECT_EQ(transparentCount(target), 4);
    EXPECT_EQ(target.pixelColor(50, 15), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(1, 1), QColor(Qt::red));

    // At pixel ratio 2 the corners stay 5 points.
    QImage sharp = canvas({200, 60});
    // Makes the 200 × 60 pixels measure 100 × 30 points, so the same destination rectangle fills
    // the bitmap.
    sharp.setDevicePixelRatio(2);
    {
        QPainter painter(&sharp);
        drawTemplate(painter, cornerTemplate(2), QRectF(0, 0, 100, 30), Qt::blue);
    }
    // Four holes of 2 × 2 pixels each.
    EXPECT_EQ(transparentCount(sharp), 16);
    EXPECT_EQ(sharp.pixelColor(4, 4).alpha(), 0);
    // The last pixel of the hole at point (97, 27), which covers pixels 194 to 195 across and 54
    // to 55 down.
    EXPECT_EQ(sharp.pixelColor(195, 55).alpha(), 0);
    EXPECT_EQ(sharp.pixelColor(100, 30), QColor(Qt::blue));
}

TEST(ImageDrawingTest, DegenerateInsetsAndRectanglesDrawOnlyWhatHasRoom)
{
    // A destination as wide as both caps skips the middle column.
    QImage narrow = canvas({10, 30});
    {
        QPainter painter(&narrow);
        // The caps take 5 + 5 = 10 points, the whole width. The right-hand holes then move to x =
        // 10 − 3 = 7, right beside the left column.
        drawTemplate(painter, cornerTemplate(), QRectF(0, 0, 10, 30), Qt::red);
    }
    EXPECT_EQ(narrow.pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(narrow.pixelColor(7, 27).alpha(), 0);
    // The first pixel of the right column, in its stretched part: the two columns must meet
    // without a gap.
    EXPECT_EQ(narrow.pixelColor(5, 15), QColor(Qt::red));

    // Insets that leave no stretchable middle draw the corners and nothing in between.
    Image capsOnly = cornerTemplate();
    // 10 + 10 uses up all 20 points of the source in both directions, so only four 10 × 10 corners
    // remain.
    capsOnly.setCapInsets({10, 10, 10, 10});
    QImage wide = canvas({60, 40});
    {
        QPainter painter(&wide);
        drawTemplate(painter, capsOnly, QRectF(0, 0, 60, 40), Qt::red);
    }
    EXPECT_EQ(wide.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(wide.pixelColor(59, 39), QColor(Qt::red));
    // The corners cover x from 0 to 9 and from 50 to 59, so the centre lies outside them and stays
    // clear.
    EXPECT_EQ(wide.pixelColor(30, 20).alpha(), 0);

    QImage untouched = canvas({10, 10});
    {
        QPainter painter(&untouched);
        // An empty image and a rectangle of negative width must both leave the target alone: all
        // 10 × 10 pixels stay transparent.
        drawTemplate(painter, Image(), QRectF(0, 0, 10, 10), Qt::red);
        drawTemplate(painter, cornerTemplate(), QRectF(0, 0, -10, 10), Qt::red);
    }
    EXPECT_EQ(transparentCount(untouched), 100);
}

TEST(ImageDrawingTest, CompositingDrawsTheImageUnderTheColour)
{
    QImage bitmap(4, 4, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(QColor(0, 0, 255));
    // The one clear pixel shows that colour is laid only where the image has a shape.
    bitmap.setPixelColor(0, 0, Qt::transparent);
    const Image image = Image::fromBitmap(bitmap);
    const QColor halfRed(255, 0, 0, 128);

    QImage plain = canvas({4, 4});
    QImage atop = canvas({4, 4});
    {
        QPainter painter(&plain);
        drawTemplate(painter, image, QRectF(0, 0, 4, 4), halfRed);
        // Two painters may be active together because each has its own bitmap.
        QPainter overPainter(&atop);
        drawTemplate(overPainter, image, QRectF(0, 0, 4, 4), halfRed, CompositingOperation::sourceAtop);
    }
    // Only the colour through the shape; or the blue image with the colour laid over it.
    EXPECT_EQ(plain.pixelColor(2, 2).blue(), 0);
    // The shape is opaque, so the colour's own alpha of 128 comes through. The margin of 1 allows
    // for rounding in premultiplied pixels.
    EXPECT_NEAR(plain.pixelColor(2, 2).alpha(), 128, 1);
    // The colour covers 128 / 255 of the pixel, leaving 255 − 128 = 127 of the blue beneath it.
    EXPECT_NEAR(atop.pixelColor(2, 2).blue(), 127, 2);
    EXPECT_NEAR(atop.pixelColor(2, 2).red(), 128, 2);
    EXPECT_EQ(atop.pixelColor(2, 2).alpha(), 255);
    // sourceAtop keeps the alpha of what lies below, so the hole stays clear.
    EXPECT_EQ(atop.pixelColor(0, 0).alpha(), 0);

    QImage tinted = canvas({4, 4});
    QImage unchanged = canvas({4, 4});
    {
        QPainter painter(&tinted);
        draw(painter, image, QRectF(0, 0, 4, 4), QColor(Qt::green));
        QPainter plainPainter(&unchanged);
        // Without a colour the image keeps its own blue; the opaque green above replaces it
        // wholly.
        draw(plainPainter, image, QRectF(0, 0, 4, 4), std::nullopt);
    }
    EXPECT_EQ(tinted.pixelColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(unchanged.pixelColor(2, 2), QColor(0, 0, 255));
}

TEST(ImageDrawingTest, ImageOrEmptyPrefersTheMainBundleAndWarnsForMissingNames)
{
    LogCapture log;
    const Image missing = imageOrEmpty("NoSuchImageAnywhere");
    EXPECT_TRUE(missing.size().isEmpty());
    EXPECT_EQ(log.lines(), QStringList{"Warning: Image NoSuchImageAnywhere is missing."});

    // Same name in both bundles: the program's copy wins.
    QTemporaryDir programFolder;
    QTemporaryDir frameworkFolder;
    const Bundle program(programFolder.path());
    const Bundle framework(frameworkFolder.path());
    // The copies differ in size, 3 × 3 here and 5 × 5 below, so the size alone tells which bundle
    // answered.
    QImage small(3, 3, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(QDir(frameworkFolder.path()).filePath("Probe.png")));
    // Only the framework folder holds the file so far, so this is the fallback.
    EXPECT_EQ(imageOrEmpty("Probe", program, framework).size(), QSizeF(3, 3));
    QImage large(5, 5, QImage::Format_RGB32);
    large.fill(Qt::blue);
    ASSERT_TRUE(large.save(QDir(programFolder.path()).filePath("Probe.png")));
    // The same lookup must now see the new file; an answer remembered from the call above would
    // still be 3 × 3.
    EXPECT_EQ(imageOrEmpty("Probe", program, framework).size(), QSizeF(5, 5));
    // Still only the warning from the start: the two successful lookups log nothing.
    EXPECT_EQ(log.lines().size(), 1);
}

// The limit counts device pixels: 400 × 200 shrinks by min(100 / 400, 100 / 200) = 0.25 to 100 ×
// 50 pixels. On a screen with ratio 2 that is a size of 50 × 25 points.
TEST(ImageDrawingTest, FittedCopiesUseTheScreenScale)
{
    QImage bitmap(400, 200, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    const Image fitted = fittedInto(Image::fromBitmap(bitmap), QSizeF(100, 100));
    // Without a screen, a scale of 1 is expected.
    const double s = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    EXPECT_EQ(fitted.size(), QSizeF(100 / s, 50 / s));
    EXPECT_EQ(fitted.cgImage(s).size(), QSize(100, 50));
    EXPECT_TRUE(fittedInto(Image(), QSizeF(100, 100)).isEmpty());
}

TEST(ImageDrawingTest, CentredDrawsPlaceTheImageAtItsOwnSize)
{
    QImage bitmap(4, 2, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(QColor(0, 0, 255));
    const Image image = Image::fromBitmap(bitmap);
    // Bounding box of everything drawn. It starts as a null rectangle, which a union ignores, so
    // the origin is not drawn into the result.
    const auto painted = [](const QImage &drawn) {
        QRect box;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixelColor(x, y).alpha() > 0)
                    box |= QRect(x, y, 1, 1);
        return box;
    };

    QImage inRect = canvas({20, 20});
    QImage atCentre = canvas({20, 20});
    {
        QPainter painter(&inRect);
        drawCenteredInRect(painter, image, QRectF(2, 4, 10, 8));
        QPainter centrePainter(&atCentre);
        draw(centrePainter, image, QPointF(15, 5), QColor(Qt::green));
    }
    // (2 + (10 − 4) / 2, 4 + (8 − 2) / 2) = (5, 7), plainly.
    EXPECT_EQ(painted(inRect), QRect(5, 7, 4, 2));
    EXPECT_EQ(inRect.pixelColor(6, 8), QColor(0, 0, 255));
    // Centred at (15, 5): from (13, 4), tinted.
    EXPECT_EQ(painted(atCentre), QRect(13, 4, 4, 2));
    EXPECT_EQ(atCentre.pixelColor(14, 5), QColor(Qt::green));
}
