#include "Tessarine/expressions/VXOutlineFilter.h"
#include "platform/gpu/Device.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/FilterRegistry.h"

#include "platform/imaging/PixelChecks.h"
#include "support/ProcessorKernelCheck.h"

#include <gtest/gtest.h>

#include <QTransform>

#include <vector>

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

// Pictures the outline is drawn around: opaque, translucent with a clear hole, and one away
// from the origin in floats, as a chain's images are.
struct OutlineCase {
    const char* what;
    Image picture;
    double radius;
};

std::vector<OutlineCase> outlineCases()
{
    using namespace imagingtest;
    return {
        {"an opaque square", redSquare(), 3},
        {"translucent with a hole", Image::fromBitmap(withTransparentHole(fadedToTheRight(grainyStripes(48, 40), 255, 40))), 2},
        {"floats away from the origin",
         floatPicture(withTransparentHole(gradientBitmap(40, 30))).transformed(QTransform::fromTranslate(17, -9)), 4.5},
    };
}

// The outline's routine computes on the processor what its device pass computes, within a level,
// over the widened picture and a margin beyond it.
TEST(OutlineFilter, TheRoutineMatchesItsDevicePass)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const platform::imaging::Kernel* kernel = VXOutlineFilter::outlineKernel();
    ASSERT_TRUE(kernel);
    const auto routine = platform::imaging::ProcessorKernels::find(QStringLiteral("VXOutlineFilter"), QStringLiteral("outline"));
    for (const OutlineCase& c : outlineCases()) {
        SCOPED_TRACE(c.what);
        const Image widened = VXOutlineFilter::outlineImage(c.picture, c.radius, nullptr);
        const QRect rect = widened.extent().toAlignedRect().adjusted(-2, -2, 2, 2);
        EXPECT_TRUE(imagingtest::processorMatchesDevice(*kernel, routine,
                                                        {platform::imaging::Sampler(c.picture), platform::imaging::Sampler(widened)}, rect));
    }
}

// On the processor path the outline is drawn whole on the processor, the widening and the
// routine, with no call on the device, as the device draws it.
TEST(OutlineFilter, DrawsWithoutTheDeviceOnTheProcessorPath)
{
    for (const OutlineCase& c : outlineCases()) {
        SCOPED_TRACE(c.what);
        const auto outlined = [&c] {
            VXOutlineFilter filter;
            filter.setInputImage(c.picture);
            filter.setInputRadius(c.radius);
            return filter.outputImage();
        };
        const qint64 before = platform::gpu::Device::usesSoFar();
        const imagingtest::Rendered processor = imagingtest::renderedWith(true, outlined, QRectF());
        EXPECT_EQ(platform::gpu::Device::usesSoFar(), before) << "the outline asked for the device";
        EXPECT_TRUE(processor.withoutDevice);
        ASSERT_FALSE(processor.bitmap.isNull());
        if (!imagingtest::deviceReady())
            continue;
        const imagingtest::Rendered device = imagingtest::renderedWith(false, outlined, QRectF());
        ASSERT_FALSE(device.bitmap.isNull());
        EXPECT_EQ(imagingtest::pixelsApart(processor.bitmap, device.bitmap, 1), 0);
    }
}

} // namespace
