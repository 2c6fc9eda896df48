#include "ProcessorRoutineCases.h"

#include "platform/imaging/PixelChecks.h"

#include <QVector2D>

using platform::imaging::Image;
using platform::imaging::Sampler;
using routinecases::RoutineCase;

namespace {

const QRect pictureAndBeyond(-3, -2, 42, 32);

// Linear light beyond white and a little below black, as blends and exposure leave it, half covered
// on the right.
Image brightPicture()
{
    return filtertest::workingImage(24, 16, [](int column, int row) {
        const float alpha = column < 12 ? 1.0f : 0.5f;
        const float level = float(row) / 5.0f - 0.1f;
        return QVector4D(level, level * 0.6f + 0.05f * float(column % 12), 0.3f, 1.0f) * alpha;
    });
}

}  // namespace

// The sRGB curve and its inverse on colours before premultiplication, alpha kept: over a photo
// with translucent and bare parts, and over linear light beyond the curve's table.
TEST(SRGBConversionFilterRoutines, MatchTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Sampler picture(routinecases::colourfulPicture());
    const Sampler bright(brightPicture());
    routinecases::expectEveryCaseMatches("VXSRGBConversionFilter", {
        {"sRGB2RGBAlpha", "photo", {picture}, pictureAndBeyond},
        {"RGB2sRGBAlpha", "photo", {picture}, pictureAndBeyond},
        {"sRGB2RGBAlpha", "beyond white", {bright}, QRect(-1, -1, 26, 18)},
        {"RGB2sRGBAlpha", "beyond white", {bright}, QRect(-1, -1, 26, 18)},
    });
}

// One hue kept, the others grey: a tolerance of a few hues, none at all and all of them.
TEST(KeepColorFilterRoutines, MatchTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Sampler picture(routinecases::colourfulPicture());
    const Sampler stripes(Image::fromBitmap(imagingtest::grainyStripes(30, 20)));
    routinecases::expectEveryCaseMatches("VXKeepColorFilter", {
        {"keepHue", "red, the filter's default", {picture, 0.0, 0.4}, pictureAndBeyond},
        {"keepHue", "blue, exact hue only", {picture, 0.62, 0.0}, pictureAndBeyond},
        {"keepHue", "green, every hue", {picture, 0.33, 1.0}, pictureAndBeyond},
        {"keepHue", "violet over stripes", {stripes, 0.8, 0.25}, QRect(0, 0, 30, 20)},
    });
}

// One hue moved to another with the target's saturation, value and alpha.
TEST(ReplaceColorFilterRoutines, MatchTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Sampler picture(routinecases::colourfulPicture());
    const Sampler stripes(Image::fromBitmap(imagingtest::grainyStripes(30, 20)));
    routinecases::expectEveryCaseMatches("VXReplaceColorFilter", {
        {"replaceHue", "red to blue, opaque", {picture, 0.0, 0.66, 1.0, QVector2D(1, 1), 0.4}, pictureAndBeyond},
        {"replaceHue", "yellow to green, paler and translucent", {picture, 0.16, 0.4, 0.6, QVector2D(0.5, 1.3), 0.3}, pictureAndBeyond},
        {"replaceHue", "magenta to orange across the circle", {picture, 0.9, 0.08, 1.0, QVector2D(1.6, 0.7), 0.8}, pictureAndBeyond},
        {"replaceHue", "exact hue only over stripes", {stripes, 0.1, 0.5, 0.8, QVector2D(1, 1), 0.0}, QRect(0, 0, 30, 20)},
    });
}

// The hue turned, saturation and value kept.
TEST(RotateColorFilterRoutines, MatchTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Sampler picture(routinecases::colourfulPicture());
    routinecases::expectEveryCaseMatches("VXRotateColorFilter", {
        {"rotateHue", "half a turn, the filter's default", {picture, 0.5}, pictureAndBeyond},
        {"rotateHue", "a quarter", {picture, 0.25}, pictureAndBeyond},
        {"rotateHue", "almost a whole turn", {picture, 0.93}, pictureAndBeyond},
        {"rotateHue", "none", {picture, 0.0}, pictureAndBeyond},
    });
}
