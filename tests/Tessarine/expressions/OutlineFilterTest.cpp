#include "Tessarine/expressions/VXOutlineFilter.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/FilterRegistry.h"

#include "platform/imaging/PixelChecks.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using imagingtest::nearPixel;
using platform::imaging::Context;
using platform::imaging::Image;

namespace {

// A 20 x 20 bitmap, transparent but for an opaque red square of 6 pixels in its middle.
Image redSquare()
{
    QImage bitmap(20, 20, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    for (int row = 7; row < 13; ++row)
        for (int column = 7; column < 13; ++column)
            bitmap.setPixel(column, row, qRgb(255, 0, 0));
    return Image::fromBitmap(bitmap);
}

TEST(OutlineFilter, StartsWithRadiusTwoAndNoImage)
{
    VXOutlineFilter filter;
    EXPECT_EQ(filter.inputRadius(), 2.0);
    EXPECT_EQ(filter.value(QStringLiteral("inputRadius")).toDouble(), 2.0);
    EXPECT_TRUE(filter.inputImage().isNull());
    EXPECT_TRUE(filter.outputImage().isNull());
    EXPECT_EQ(filter.inputKeys(), (QStringList{QStringLiteral("inputImage"), QStringLiteral("inputRadius")}));

    const auto byName = platform::imaging::FilterRegistry::make(QStringLiteral("VXOutlineFilter"));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->value(QStringLiteral("inputRadius")).toDouble(), 2.0);
}

TEST(OutlineFilter, DrawsARimAsWideAsTheRadiusAroundTheContent)
{
    ASSERT_TRUE(VXOutlineFilter::outlineKernel());
    VXOutlineFilter filter;
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(redSquare()));
    filter.setInputRadius(3);
    const Image output = filter.outputImage();
    EXPECT_EQ(output.extent(), QRectF(-3, -3, 26, 26));

    const QImage rendered = Context().render(output, QRectF(0, 0, 20, 20));
    ASSERT_EQ(rendered.size(), QSize(20, 20));
    const struct {
        int column;
        QRgb expected;
    } row10[] = {
        {9, qRgb(255, 0, 0)},  // the content itself
        {12, qRgb(255, 0, 0)},
        {13, qRgb(0, 0, 0)},   // the rim, up to the radius away
        {15, qRgb(0, 0, 0)},
        {5, qRgb(0, 0, 0)},
        {17, qRgba(0, 0, 0, 0)}, // beyond it
        {2, qRgba(0, 0, 0, 0)},
    };
    for (const auto& pixel : row10)
        EXPECT_TRUE(nearPixel(rendered.pixel(pixel.column, 10), pixel.expected)) << pixel.column;
}

TEST(OutlineFilter, WithoutTheKernelGivesTheWidenedImage)
{
    const Image widened = VXOutlineFilter::outlineImage(redSquare(), 2, nullptr);
    const QImage rendered = Context().render(widened, QRectF(0, 0, 20, 20));
    EXPECT_TRUE(nearPixel(rendered.pixel(13, 10), qRgb(255, 0, 0)));
    EXPECT_TRUE(nearPixel(rendered.pixel(14, 10), qRgb(255, 0, 0)));
    EXPECT_TRUE(nearPixel(rendered.pixel(16, 10), qRgba(0, 0, 0, 0)));
    EXPECT_TRUE(VXOutlineFilter::outlineImage(Image(), 2, VXOutlineFilter::outlineKernel()).isNull());
}

} // namespace
