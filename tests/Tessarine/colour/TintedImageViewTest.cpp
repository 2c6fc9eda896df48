#include "Tessarine/colour/QVXColorImageLayer.h"
#include "Tessarine/colour/VXColorImageView.h"

#include <QPainter>

#include <QImage>

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::appkit::Image;
using platform::foundation::Color;

namespace {

Image square(double side, const QColor &fill)
{
    const int pixels = int(side);
    QImage bitmap(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(fill);
    return Image::fromBitmap(bitmap);
}

TEST(TintedImageViewTest, CompositionRawDefaultsToSourceOver)
{
    VXColorImageView view;
    EXPECT_EQ(view.colorCompositionRaw(), 2u);
    EXPECT_FALSE(view.colorComposition());
    view.setColorCompositionRaw(1);
    EXPECT_EQ(view.colorComposition(), CompositingOperation::copy);
}

TEST(TintedImageViewTest, ProportionallyDownKeepsSmallImagesAndFitsOthers)
{
    VXColorImageView view;
    view.resize(40, 20);
    view.setImage(square(10, Qt::black));
    EXPECT_EQ(view.imageRect(), QRectF(15, 5, 10, 10));
    view.setImage(square(30, Qt::black));  // wider than the height only
    EXPECT_EQ(view.imageRect().size(), QSizeF(20, 20));
    view.setImageScaling(VXColorImageView::ImageScaling::AxesIndependently);
    EXPECT_EQ(view.imageRect(), QRectF(0, 0, 40, 20));
}

TEST(TintedImageViewTest, TintFollowsThePalette)
{
    QVXPalette palette(Color::calibratedRGB(0, 0, 1, 1), Color::calibratedRGB(1, 0.5, 0, 1));
    VXColorImageView view;
    view.setPalette(&palette);
    EXPECT_EQ(view.tintColor(), palette.color(QStringLiteral("controlAccent")));
    view.setUseSecondaryAccent(true);
    EXPECT_EQ(view.tintColor(), palette.color(QStringLiteral("secondaryUIAccent")));
    view.setColor(Color::calibratedRGB(0, 1, 0, 1));
    EXPECT_EQ(view.tintColor(), Color::calibratedRGB(0, 1, 0, 1));
}

TEST(TintedImageViewTest, MultiplyShowsTheImageOverTheTint)
{
    VXColorImageView view;
    view.resize(10, 10);
    view.setImage(square(10, QColor(128, 128, 128)));
    view.setColor(Color::calibratedRGB(1, 0.5, 1, 1));
    const QColor flat = view.grab().toImage().pixelColor(5, 5);
    EXPECT_EQ(flat, QColor(255, 128, 255)) << "plain: the tinted shape";
    view.setColorComposition(CompositingOperation::multiply);
    const QColor multiplied = view.grab().toImage().pixelColor(5, 5);
    EXPECT_NEAR(multiplied.red(), 128, 2);
    EXPECT_NEAR(multiplied.green(), 64, 2);
    EXPECT_NEAR(multiplied.blue(), 128, 2);
}

// What the layer draws into a clear 10 × 10 picture, at its centre.
QColor drawnCentre(QVXColorImageLayer &layer)
{
    QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    layer.drawInContext(painter);
    painter.end();
    return canvas.pixelColor(5, 5);
}

TEST(TintedImageLayerTest, DrawsNothingWithoutSizeOrImage)
{
    const auto layer = QVXColorImageLayer::create();
    layer->setColor(Color::calibratedRGB(1, 0, 0, 1));
    layer->setBounds(QRectF(0, 0, 10, 10));
    EXPECT_EQ(drawnCentre(*layer).alpha(), 0) << "no image";
    layer->setImage(square(10, Qt::black));
    layer->setBounds(QRectF(0, 0, 10, 0));
    EXPECT_EQ(drawnCentre(*layer).alpha(), 0) << "no height";
    layer->setBounds(QRectF(0, 0, 10, 10));
    EXPECT_EQ(drawnCentre(*layer), QColor(255, 0, 0));
}

TEST(TintedImageLayerTest, MultiplyShowsTheImageOverTheTintAndCopiesKeepIt)
{
    const auto layer = QVXColorImageLayer::create();
    layer->setBounds(QRectF(0, 0, 10, 10));
    layer->setImage(square(10, QColor(128, 128, 128)));
    layer->setColor(Color::calibratedRGB(1, 0.5, 1, 1));
    layer->setColorComposition(CompositingOperation::multiply);
    layer->setUseSecondaryAccent(true);
    const QColor multiplied = drawnCentre(*layer);
    EXPECT_NEAR(multiplied.green(), 64, 2);
    EXPECT_NEAR(multiplied.red(), 128, 2);

    const auto copy = std::dynamic_pointer_cast<QVXColorImageLayer>(layer->copyOfSameClass());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->color(), layer->color());
    EXPECT_EQ(copy->colorComposition(), CompositingOperation::multiply);
    EXPECT_TRUE(copy->useSecondaryAccent());
    EXPECT_EQ(copy->image().size(), QSizeF(10, 10));
}

}  // namespace
