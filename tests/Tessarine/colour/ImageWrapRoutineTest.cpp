#include "Tessarine/colour/VXImageFilter.h"

#include "platform/gpu/Device.h"
#include "platform/imaging/PixelChecks.h"
#include "support/ProcessorKernelCheck.h"

#include <gtest/gtest.h>

namespace {

// As the wheel draws its picture: the hues from left to right under a white veil fading from the
// top down, 8-bit and opaque (read as such: 8-bit texels with alpha are blended between texels
// before they are decoded, which the processor is not given).
QImage huesUnderAVeil(int side)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QLinearGradient hues(0, 0, side, 0);
    for (int step = 0; step <= 6; ++step)
        hues.setColorAt(step / 6.0, QColor::fromHsvF(float(step % 6) / 6.0f, 1.0f, 1.0f));
    painter.fillRect(picture.rect(), hues);
    QLinearGradient veil(0, 0, 0, side);
    veil.setColorAt(0, QColor(255, 255, 255, 255));
    veil.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(picture.rect(), veil);
    return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The colour wheel's routine computes on the processor what its device pass computes, within a
// level: inside the disc, across its rim and the seam where the angle comes round, and in the
// corners beyond the rim, for pictures at the origin and away from it. The rectangles hold the
// whole picture, which the device's pass is given over the rectangle only.
TEST(ImageWrapRoutine, MatchesItsDevicePass)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const auto filter = Tessarine::VXImageFilter::make(QStringLiteral("ImageWrap"));
    ASSERT_TRUE(filter);
    const auto routine = platform::imaging::ProcessorKernels::find(QStringLiteral("ImageWrap"), QStringLiteral("imageWrap"));
    struct Case {
        const char *what;
        platform::imaging::Image picture;
        QRect rect;
    };
    const Case cases[] = {
        {"square", platform::imaging::Image::fromBitmap(imagingtest::grainyStripes(64, 64)), QRect(-2, -2, 68, 68)},
        {"wide, translucent", imagingtest::floatPicture(imagingtest::fadedToTheRight(imagingtest::gradientBitmap(80, 50), 255, 60)),
         QRect(-2, -2, 84, 54)},
        {"the wheel's own picture", platform::imaging::Image::fromBitmap(huesUnderAVeil(96)), QRect(-2, -2, 100, 100)},
        {"away from the origin", platform::imaging::Image::fromBitmap(imagingtest::grainyStripes(48, 48)).transformed(QTransform::fromTranslate(30, -20)),
         QRect(28, -22, 52, 52)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(imagingtest::processorMatchesDevice(*filter->kernel(), routine, {platform::imaging::Sampler(c.picture)}, c.rect));
    }
}

// On the processor path the colour wheel is drawn whole on the processor, its text read and its
// routine worked out there with no call on the device, as the device draws it.
TEST(ImageWrapRoutine, DrawsTheWheelWithoutTheDeviceOnTheProcessorPath)
{
    const platform::imaging::Image picture = platform::imaging::Image::fromBitmap(huesUnderAVeil(96));
    const auto wheel = [&picture] {
        const auto filter = Tessarine::VXImageFilter::make(QStringLiteral("ImageWrap"));
        if (!filter)
            return platform::imaging::Image();
        filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture));
        return filter->outputImage();
    };
    const qint64 before = platform::gpu::Device::usesSoFar();
    const imagingtest::Rendered processor = imagingtest::renderedWith(true, wheel, QRectF(0, 0, 96, 96));
    EXPECT_EQ(platform::gpu::Device::usesSoFar(), before) << "the wheel asked for the device";
    EXPECT_TRUE(processor.withoutDevice);
    ASSERT_FALSE(processor.bitmap.isNull());

    const imagingtest::Rendered device = imagingtest::renderedWith(false, wheel, QRectF(0, 0, 96, 96));
    ASSERT_FALSE(device.bitmap.isNull());
    EXPECT_EQ(imagingtest::pixelsApart(processor.bitmap, device.bitmap, 1), 0);
}
