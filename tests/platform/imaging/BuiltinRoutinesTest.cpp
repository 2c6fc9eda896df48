#include "PixelChecks.h"
#include "support/ProcessorKernelCheck.h"

#include "platform/imaging/BuiltinKernels.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/ProcessorKernel.h"

#include <gtest/gtest.h>

#include <QFloat16>

#include <bit>
#include <cmath>
#include <vector>

using namespace platform::imaging;

// Named apart, since the test files may be compiled as one.
namespace builtinroutinetests {

Sampler nearest(const Image &image)
{
    SamplerOptions options;
    options.filter = SamplerOptions::Filter::Nearest;
    return Sampler(image, options);
}

// Whether the device's half float holds the value: the nearest half float, or the one next to
// it towards zero, as software rasterisers write.
bool holdsAsHalf(float value, float held)
{
    const qfloat16 rounded(value);
    if (float(rounded) == held)
        return true;
    // The values are positive: one step towards zero.
    const auto below = std::bit_cast<qfloat16>(quint16(std::bit_cast<quint16>(rounded) - 1));
    return float(rounded) > value && float(below) == held;
}

}  // namespace builtinroutinetests

// Every routine of the engine's own kernels computes on the processor what its device pass
// computes, within a level, as the built-in filters call it: opaque, translucent and partly
// transparent pictures, their edges and the empty space around them. Each rectangle holds all
// its routine reads of the pictures, which the device's pass is given over the rectangle only.
// Translucent 8-bit pictures read between their texels are filtered as stored, then decoded, as
// the device's texture of them is.
TEST(BuiltinRoutines, EachRoutineMatchesItsDevicePass)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    using builtinroutinetests::nearest;
    const Image photo = Image::fromBitmap(imagingtest::grainyStripes(40, 30));
    const Image stripes = imagingtest::floatPicture(imagingtest::grainyStripes(40, 30));
    const Image faded = imagingtest::floatPicture(imagingtest::fadedToTheRight(imagingtest::grainyStripes(40, 30), 255, 30));
    const Image holed = imagingtest::floatPicture(imagingtest::withTransparentHole(imagingtest::grainyStripes(40, 30)));
    const Image moved = holed.transformed(QTransform::fromTranslate(7, -4));
    const Image map = imagingtest::floatPicture(imagingtest::gradientBitmap(40, 30));
    const Image fadedBytes = Image::fromBitmap(imagingtest::fadedToTheRight(imagingtest::grainyStripes(40, 30), 255, 30));
    const Image holedBytes = Image::fromBitmap(imagingtest::withTransparentHole(imagingtest::grainyStripes(40, 30)));
    const Image checks = Image::fromBitmap(imagingtest::checkerboard(40, 30, 7));
    const QRect around(-10, -10, 60, 50);
    const float angle = 0.6f;
    const QVector2D slanted(std::cos(angle), std::sin(angle));

    const imagingtest::RoutineCase cases[] = {
        {"copy", "an 8-bit photo", {Sampler(photo)}, around},
        {"copy", "opaque", {Sampler(stripes)}, around},
        {"copy", "moved between texels", {Sampler(holed.transformed(QTransform::fromTranslate(7.25, -4.3)))}, around},
        {"copy", "clamped to its extent", {Sampler(photo.clampedToExtent())}, around},
        {"encodeSrgb", "red first", {Sampler(faded), 0.0}, around},
        {"encodeSrgb", "blue first", {Sampler(holed), 1.0}, around},
        {"halve", "an 8-bit photo", {Sampler(photo)}, QRect(-3, -3, 46, 36)},
        {"halve", "with a hole", {Sampler(holed)}, QRect(-3, -3, 46, 36)},
        {"halve", "8-bit, translucent", {Sampler(fadedBytes)}, QRect(-3, -3, 46, 36)},
        {"halve", "8-bit, with a hole", {Sampler(holedBytes)}, QRect(-3, -3, 46, 36)},
        {"copy", "8-bit with a hole, moved between texels", {Sampler(holedBytes.transformed(QTransform::fromTranslate(7.25, -4.3)))}, around},
        {"gaussianPass", "8-bit, translucent", {Sampler(fadedBytes), QVector2D(0, 1), 2.5, 8.0}, around},
        {"displacement", "8-bit, with a hole", {Sampler(holedBytes), Sampler(map), 20.0}, QRect(-20, -20, 80, 70)},
        {"gaussianPass", "across", {Sampler(stripes), QVector2D(1, 0), 2.5, 8.0}, around},
        {"gaussianPass", "up, translucent", {Sampler(faded), QVector2D(0, 1), 2.5, 8.0}, around},
        {"gaussianPass", "narrow, with a hole", {Sampler(holed), QVector2D(1, 0), 0.7, 3.0}, around},
        {"gaussianPass", "wide", {Sampler(moved), QVector2D(0, 1), 4.0, 12.0}, QRect(-20, -20, 80, 70)},
        {"motionBlur", "slanted, even", {Sampler(stripes), slanted, 6.0}, around},
        {"motionBlur", "across, odd", {Sampler(holed), QVector2D(1, 0), 4.5}, around},
        {"motionBlur", "up, shortest", {Sampler(faded), QVector2D(0, 1), 1.0}, around},
        {"colorInvert", "translucent", {Sampler(faded)}, around},
        {"colorInvert", "with a hole", {Sampler(moved)}, around},
        {"blendWithMask", "checkered mask", {Sampler(stripes), Sampler(faded), Sampler(checks)}, around},
        {"blendWithMask", "gradient mask, moved", {Sampler(holed), Sampler(stripes), Sampler(map.transformed(QTransform::fromTranslate(3, 2)))}, around},
        {"displacement", "forwards", {Sampler(stripes), Sampler(map), 20.0}, QRect(-20, -20, 80, 70)},
        {"displacement", "backwards, with a hole", {Sampler(holed), Sampler(checks), -8.0}, QRect(-20, -20, 80, 70)},
        {"randomNoise", "around the origin", {}, QRect(-30, -20, 70, 50)},
        {"randomNoise", "far out", {}, QRect(100000, -70000, 40, 30)},
        {"exposure", "brighter", {Sampler(faded), 0.5}, around},
        {"exposure", "darker", {Sampler(holed), -1.5}, around},
        {"exposure", "much brighter", {Sampler(stripes), 2.0}, around},
        {"unsharpCombine", "half", {Sampler(stripes), Sampler(moved), 0.5}, around},
        {"unsharpCombine", "full, translucent", {Sampler(faded), Sampler(checks), 1.0}, around},
        {"morphologyMaximum", "one pixel", {nearest(holed), 1.0}, around},
        {"morphologyMaximum", "a disc", {nearest(faded), 2.5}, around},
        {"morphologyMaximum", "a wider disc", {nearest(moved), 4.0}, around},
        {"morphologyMaximum", "8-bit, translucent", {nearest(fadedBytes), 2.5}, around},
        {"lanczosPass", "halved across", {nearest(stripes), QVector2D(1, 0), 0.5}, QRect(-10, -4, 60, 38)},
        {"lanczosPass", "enlarged up", {nearest(holed), QVector2D(0, 1), 1.3}, QRect(-4, -6, 48, 52)},
        {"lanczosPass", "shrunk to 0.37 across", {nearest(faded), QVector2D(1, 0), 0.37}, QRect(-10, -4, 60, 38)},
    };
    for (const imagingtest::RoutineCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.routine << ", " << c.what);
        const Kernel &kernel = builtinKernel(c.routine);
        const ProcessorRoutine routine = ProcessorKernels::find(QStringLiteral("builtin"), QString::fromLatin1(c.routine));
        EXPECT_TRUE(imagingtest::processorMatchesDevice(kernel, routine, c.arguments, c.rect));
    }
}

// The noise's numbers are the device's own: each channel of each pixel the same float, once held
// in the device's half floats.
TEST(BuiltinRoutines, NoiseGivesTheDevicesNumbers)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const QRect rect(-300, -200, 64, 48);
    const QImage device = Context().renderFloat(builtinKernel("randomNoise").apply(QRectF(rect), {}), QRectF(rect));
    ASSERT_FALSE(device.isNull());
    std::vector<float> made(size_t(rect.width()) * size_t(rect.height()) * 4);
    ProcessorKernelCall call;
    call.rect = rect;
    call.out = made.data();
    ProcessorKernels::find(QStringLiteral("builtin"), QStringLiteral("randomNoise"))(call);
    int differing = 0;
    for (int row = 0; row < rect.height(); ++row) {
        const auto *line = reinterpret_cast<const float *>(device.constScanLine(rect.height() - 1 - row));
        const float *madeLine = made.data() + size_t(row) * size_t(rect.width()) * 4;
        for (int channel = 0; channel < rect.width() * 4; ++channel) {
            if (!builtinroutinetests::holdsAsHalf(madeLine[channel], line[channel]))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}
