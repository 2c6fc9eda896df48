#include "ProcessorRoutineCases.h"

#include "platform/imaging/PixelChecks.h"

#include <gtest/gtest.h>

#include <QTransform>

#include <vector>

using platform::imaging::Image;
using platform::imaging::Kernel;
using platform::imaging::Sampler;

// Each routine of the texture fills, the frames, the reflection, the shadow and the affine
// transform computes on the processor what its device pass computes, within a level, with the
// arguments its filter gives it: opaque, translucent and partly transparent pictures, their edges
// and the empty space around them. Each rectangle holds all its routine reads of the pictures,
// which the device's pass is given over the rectangle only.

// Named apart, since the test files may be compiled as one.
namespace placementtests {

// An 8-bit photo, and pictures as the chain's intermediate images: opaque, translucent, with holes;
// and translucent 8-bit pictures, which the device filters as stored.
struct Pictures {
    Image photo = Image::fromBitmap(imagingtest::grainyStripes(40, 30));
    Image fadedBytes = Image::fromBitmap(imagingtest::fadedToTheRight(imagingtest::grainyStripes(40, 30), 255, 30));
    Image holedBytes = Image::fromBitmap(imagingtest::withTransparentHole(imagingtest::grainyStripes(40, 30)));
    Image stripes = imagingtest::floatPicture(imagingtest::grainyStripes(40, 30));
    Image faded = imagingtest::floatPicture(imagingtest::fadedToTheRight(imagingtest::grainyStripes(40, 30), 255, 30));
    Image holed = imagingtest::floatPicture(imagingtest::withTransparentHole(imagingtest::grainyStripes(40, 30)));
    Image checks = Image::fromBitmap(imagingtest::checkerboard(40, 30, 7));
};

}  // namespace placementtests

TEST(FrameShadowAndPlacementRoutines, TextureFillsMatchTheirDevicePasses)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const placementtests::Pictures pictures;
    // A texture as the fills read it: tinted, scaled and tiled without end.
    const Image texture = Image::fromBitmap(imagingtest::grainyStripes(24, 16));
    const Image tiling = texture.tiled().transformed(QTransform::fromScale(1.5, 1.5));
    const QVector2D tile(36, 24);
    const Image frameMask = pictures.holed;
    const QRect around(-6, -6, 52, 42);
    routinecases::expectEveryCaseMatches("VXTexturizeFilter", {
        {"tintTexture", "left as it is", {Sampler(texture), QVector3D(0, 1, 1), 1.0}, QRect(-2, -2, 28, 20)},
        {"tintTexture", "hue turned, paler, darker, translucent", {Sampler(pictures.faded), QVector3D(0.35f, 0.6f, 0.7f), 0.8}, around},
        {"tintTexture", "hue back, more saturated, brighter", {Sampler(pictures.holed), QVector3D(-0.8f, 2.5f, 1.6f), 1.0}, around},
        {"tintTexture", "grey checks", {Sampler(pictures.checks), QVector3D(0.1f, 3.0f, 0.5f), 0.5}, around},
        {"drawPattern", "opaque", {Sampler(pictures.stripes), Sampler(tiling), tile}, around},
        {"drawPattern", "through a mask", {Sampler(frameMask), Sampler(tiling), tile}, around},
        {"drawPatternShifted", "opaque", {Sampler(pictures.stripes), Sampler(tiling), tile}, QRect(-6, -30, 52, 80)},
        {"drawPatternShifted", "translucent", {Sampler(pictures.faded), Sampler(tiling), tile}, around},
        {"drawTexture", "one section", {Sampler(frameMask), Sampler(tiling), QVector4D(0, 0, 40, 30), tile, 1.0}, around},
        {"drawTexture", "two sections", {Sampler(frameMask), Sampler(tiling), QVector4D(0, 0, 40, 30), tile, 2.0}, around},
        {"drawTexture", "four sections, translucent", {Sampler(pictures.faded), Sampler(tiling), QVector4D(0, 0, 40, 30), tile, 4.0}, around},
    });
}

namespace placementtests {

// A pattern as the affine tile repeats it, and the size of one tile the fills read.
struct Tiling {
    const char *what;
    Image tiling;
    QVector2D tile;
};

// A translucent 8-bit pattern with a clear band along one side, whose seams show: repeated
// straight, enlarged to a fractional period, turned, and turned and shrunk.
std::vector<Tiling> tilings()
{
    const Image pattern = Image::fromBitmap(imagingtest::withTransparentHole(imagingtest::grainyStripes(24, 16)));
    QTransform turned;
    turned.rotate(30);
    QTransform turnedAndShrunk;
    turnedAndShrunk.rotate(-65).scale(0.8, 0.7);
    return {
        {"straight", pattern.tiled(), QVector2D(24, 16)},
        {"a fractional period", pattern.tiled().transformed(QTransform::fromScale(1.37, 1.37)), QVector2D(32.88f, 21.92f)},
        {"turned", pattern.tiled().transformed(turned), QVector2D(24, 16)},
        {"turned and shrunk", pattern.tiled().transformed(turnedAndShrunk), QVector2D(19.2f, 11.2f)},
    };
}

// The routines of a kernel text, with their cases.
struct TextCases {
    const char *text;
    std::vector<imagingtest::RoutineCase> cases;
};

// The texture fills and the overlay of each tiling, through a mask with a hole and translucent.
std::vector<TextCases> tiledCases(const Pictures &pictures)
{
    const QRect around(-6, -6, 52, 42);
    TextCases fills{"VXTexturizeFilter", {}}, overlays{"VXImageOverlayFilter", {}};
    for (const Tiling &t : tilings()) {
        fills.cases.push_back({"drawPattern", t.what, {Sampler(pictures.holed), Sampler(t.tiling), t.tile}, around});
        fills.cases.push_back({"drawPatternShifted", t.what, {Sampler(pictures.faded), Sampler(t.tiling), t.tile}, QRect(-6, -30, 52, 80)});
        fills.cases.push_back({"drawTexture", t.what, {Sampler(pictures.faded), Sampler(t.tiling), QVector4D(0, 0, 40, 30), t.tile, 2.0}, around});
        overlays.cases.push_back({"overlayPattern", t.what, {Sampler(pictures.faded), Sampler(t.tiling)}, around});
    }
    return {fills, overlays};
}

}  // namespace placementtests

// The fills and the overlay read a repeated pattern between its pixels, across its seams:
// straight, at a fractional period, turned and shrunk, each read held within the repeated texels
// as the device holds it.
TEST(FrameShadowAndPlacementRoutines, RepeatedPatternsReadAsTheDevicePassesReadThem)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    for (const placementtests::TextCases &text : placementtests::tiledCases(placementtests::Pictures()))
        routinecases::expectEveryCaseMatches(text.text, text.cases);
}

// The fills and the overlay of repeated patterns worked out as whole recipes on the processor,
// without the device, give the device's pixels within a level of 8-bit output.
TEST(FrameShadowAndPlacementRoutines, RepeatedPatternsAreWorkedOutOnTheProcessorAsTheDeviceDrawsThem)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const placementtests::Pictures pictures;
    for (const placementtests::TextCases &text : placementtests::tiledCases(pictures)) {
        for (const imagingtest::RoutineCase &c : text.cases) {
            SCOPED_TRACE(testing::Message() << c.routine << ": " << c.what);
            const auto kernel = routinecases::kernelOf(text.text, c.routine);
            ASSERT_TRUE(kernel);
            const auto recipe = [&] { return kernel->apply(QRectF(c.rect), c.arguments); };
            const imagingtest::Rendered device = imagingtest::renderedWith(false, recipe, QRectF(c.rect));
            const imagingtest::Rendered processor = imagingtest::renderedWith(true, recipe, QRectF(c.rect));
            ASSERT_FALSE(device.bitmap.isNull());
            ASSERT_FALSE(processor.bitmap.isNull());
            EXPECT_TRUE(processor.withoutDevice);
            EXPECT_LE(imagingtest::largestDifference(processor.bitmap, device.bitmap), 1);
        }
    }
}

TEST(FrameShadowAndPlacementRoutines, FramesMatchTheirDevicePasses)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const placementtests::Pictures pictures;
    // Nine-part pictures as the materials give them, one of them away from the origin.
    const Image part = Image::fromBitmap(imagingtest::grainyStripes(30, 30));
    const Image movedPart = imagingtest::floatPicture(imagingtest::withTransparentHole(imagingtest::grainyStripes(28, 20)))
                                .transformed(QTransform::fromTranslate(5, 3));
    const QVector2D corner(8, 8);
    routinecases::expectEveryCaseMatches("VXTexturedFrameFilter", {
        {"drawFrame", "one stretched piece", {QVector4D(0, 0, 90, 70), Sampler(part), corner, 1.5, QVector2D(1, 1)}, QRect(-3, -3, 96, 76)},
        {"drawFrame", "repeated pieces", {QVector4D(0, 0, 90, 70), Sampler(part), corner, 1.0, QVector2D(3, 2.5f)}, QRect(-3, -3, 96, 76)},
        {"drawFrame", "corners meeting", {QVector4D(2, 1, 20, 16), Sampler(part), corner, 1.5, QVector2D(1, 1)}, QRect(-2, -2, 36, 36)},
        {"drawFrame", "moved part with a hole", {QVector4D(0, 0, 64, 48), Sampler(movedPart), QVector2D(6, 5), 2.0, QVector2D(2, 1)}, QRect(-2, -2, 68, 52)},
        {"drawFrame", "8-bit part with a hole, stretched", {QVector4D(0, 0, 90, 70), Sampler(pictures.holedBytes), corner, 1.5, QVector2D(1, 1)}, QRect(-3, -3, 96, 76)},
        {"drawFrame", "8-bit translucent part moved between texels, repeated",
         {QVector4D(0, 0, 64, 48), Sampler(pictures.fadedBytes.transformed(QTransform::fromTranslate(2.5, 1.25))), QVector2D(6, 5), 2.0, QVector2D(2, 1)},
         QRect(-2, -2, 68, 52)},
        {"lineBorder", "three pixels", {QVector4D(2, 3, 60, 40), 3.0}, QRect(0, 0, 64, 46)},
        {"lineBorder", "a pixel and a half", {QVector4D(0, 0, 41, 27), 1.5}, QRect(-2, -2, 45, 31)},
        {"innerMultiply", "grey shadow", {Sampler(pictures.stripes), Sampler(pictures.checks)}, QRect(-3, -3, 46, 36)},
        {"innerMultiply", "translucent shadow", {Sampler(pictures.holed), Sampler(pictures.faded)}, QRect(-3, -3, 46, 36)},
    });
}

TEST(FrameShadowAndPlacementRoutines, ReflectionMatchesItsDevicePass)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const placementtests::Pictures pictures;
    const Image raised = pictures.faded.transformed(QTransform::fromTranslate(0, 10.25));
    routinecases::expectEveryCaseMatches("VXReflectionFilter", {
        {"reflection", "band and gap", {Sampler(pictures.stripes), 0.0, 0.6, 15.0, 3.0}, QRect(-2, -20, 44, 52)},
        {"reflection", "no gap, full", {Sampler(pictures.holed), 0.0, 1.0, 30.0, 0.0}, QRect(-2, -32, 44, 64)},
        {"reflection", "no band", {Sampler(pictures.stripes), 0.0, 0.6, 0.0, 2.0}, QRect(-2, -6, 44, 38)},
        {"reflection", "raised between texels", {Sampler(raised), 10.25, 0.8, 12.5, 4.5}, QRect(-2, -10, 44, 52)},
        {"reflection", "8-bit, raised between texels", {Sampler(pictures.holedBytes.transformed(QTransform::fromTranslate(0, 10.25))), 10.25, 0.8, 12.5, 4.5},
         QRect(-2, -10, 44, 52)},
    });
}

TEST(FrameShadowAndPlacementRoutines, SilhouetteMatchesItsDevicePass)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const placementtests::Pictures pictures;
    const QRect around(-3, -3, 46, 36);
    routinecases::expectEveryCaseMatches("VXSimpleShadowFilter", {
        {"silhouette", "the default black", {Sampler(pictures.faded), QVector4D(0, 0, 0, 0.75f)}, around},
        {"silhouette", "a colour", {Sampler(pictures.holed), QVector4D(0.8f, 0.3f, 0.1f, 0.5f)}, around},
        {"silhouette", "opaque and light", {Sampler(pictures.stripes), QVector4D(0.02f, 0.9f, 1.0f, 1.0f)}, around},
    });
}

TEST(FrameShadowAndPlacementRoutines, PlacementMatchesItsDevicePass)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const placementtests::Pictures pictures;
    QTransform turned;
    turned.translate(12, -3);
    turned.rotate(23);
    turned.scale(0.8, 0.9);
    const Image turnedPicture = pictures.holed.transformed(turned);
    // Shrunk or kept: a picture enlarged fades out beyond its extent, where the processor is not
    // given it.
    const Image flipped = pictures.faded.transformed(QTransform(-1, 0, 0, 0.85, 48, 2));
    routinecases::expectEveryCaseMatches("VXAffineTransformFilter", {
        {"placeInRectangle", "whole pixels", {Sampler(pictures.stripes), QVector4D(3, 4, 30, 20)}, QRect(-3, -3, 46, 36)},
        {"placeInRectangle", "turned, between pixels", {Sampler(turnedPicture), QVector4D(2.5f, 3.25f, 30.5f, 20.75f)}, QRect(-4, -8, 60, 50)},
        {"placeInRectangle", "flipped, larger", {Sampler(flipped), QVector4D(-5, -2, 70, 40)}, QRect(-8, -4, 76, 46)},
        {"placeInRectangle", "8-bit, turned, between pixels", {Sampler(pictures.fadedBytes.transformed(turned)), QVector4D(2.5f, 3.25f, 30.5f, 20.75f)},
         QRect(-4, -8, 60, 50)},
    });
}
