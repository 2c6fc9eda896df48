#include "PixelChecks.h"

#include "platform/foundation/LogCapture.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/FilterRegistry.h"
#include "platform/imaging/ImageAccumulator.h"
#include "platform/imaging/WorkingColour.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>

using namespace platform::imaging;
using imagingtest::nearPixel;

namespace {

// Defaults go in first so that the given inputs override them and the rest keep their declared
// values. An unknown name fails the expectation and returns null; callers use the result directly,
// so the name must be a registered one.
std::shared_ptr<Filter> filterWith(const QString &name, const QVariantMap &inputs)
{
    auto filter = Filter::make(name);
    EXPECT_TRUE(filter) << name.toStdString();
    if (!filter)
        return nullptr;
    filter->setDefaults();
    // QVariantMap iterates in key order, so inputs are set alphabetically and not in the order a
    // test writes them.
    for (auto input = inputs.cbegin(); input != inputs.cend(); ++input)
        filter->setValue(input.key(), input.value());
    return filter;
}

// Images travel through the filters' key and value interface as QVariants, so each image input has
// to be wrapped.
QVariant asValue(const Image &image)
{
    return QVariant::fromValue(image);
}

// Red channel of a float render along one row, in working space.
std::vector<float> redRow(const Image &image, const QRectF &rect)
{
    const QImage rendered = Context().renderFloat(image, rect);
    std::vector<float> values;
    // Only the first scan line is read, so the rectangle should be one pixel high. When it starts
    // at x = 0, an index into the result is also the x coordinate.
    const float *pixels = reinterpret_cast<const float *>(rendered.constScanLine(0));
    // A pixel is four floats with red first, hence the stride of 4: column 3 is read from float
    // 12.
    for (int column = 0; column < rendered.width(); ++column)
        values.push_back(pixels[4 * column]);
    return values;
}

// Built during static initialisation, before any test runs, and shared as a constant.
const Image opaqueSquare = Image::fromColour(Qt::white).cropped(QRectF(0, 0, 40, 40));

}  // namespace

TEST(BuiltinFilters, EveryBuiltinNameIsRegisteredWithOrderedInputs)
{
    const QStringList names = {"CIAffineTransform", "CIAffineClamp", "CIAffineTile", "CIGaussianBlur", "CIMotionBlur",
                               "CISourceOverCompositing", "CIConstantColorGenerator", "CIColorInvert", "CIBlendWithMask",
                               "CIDisplacementDistortion", "CIRandomGenerator", "CIAreaAverage", "CILanczosScaleTransform",
                               "CIUnsharpMask", "CIExposureAdjust", "CIMorphologyMaximum"};
    for (const QString &name : names) {
        auto filter = Filter::make(name);
        // An assertion rather than an expectation, since the next lines dereference the filter.
        ASSERT_TRUE(filter) << name.toStdString();
        EXPECT_EQ(filter->name(), name);
        EXPECT_EQ(filter->outputKeys(), QStringList{"outputImage"});
    }
    EXPECT_FALSE(Filter::make(QStringLiteral("NoSuchFilter")));
    // The keys are compared as a list, so a change in their order fails as well as a missing key.
    EXPECT_EQ(Filter::make("CIBlendWithMask")->inputKeys(),
              (QStringList{"inputImage", "inputBackgroundImage", "inputMaskImage"}));
}

TEST(BuiltinFilters, AttributesDefaultsValuesAndCopies)
{
    auto blur = Filter::make(QStringLiteral("CIGaussianBlur"));
    const QVariantMap radius = blur->attributesForKey(QStringLiteral("inputRadius"));
    EXPECT_EQ(radius.value(attribute::Default).toDouble(), 10.0);
    EXPECT_EQ(radius.value(attribute::Minimum).toDouble(), 0.0);
    EXPECT_EQ(radius.value(attribute::SliderMaximum).toDouble(), 100.0);
    EXPECT_EQ(radius.value(attribute::Type).toString(), attribute::TypeDistance);

    // A declared default is only a description until setDefaults() is called; before that the
    // input has no value.
    EXPECT_FALSE(blur->value(QStringLiteral("inputRadius")).isValid());
    blur->setDefaults();
    EXPECT_EQ(blur->value(QStringLiteral("inputRadius")).toDouble(), 10.0);

    platform::foundation::LogCapture log;
    blur->setValue(QStringLiteral("inputNothing"), 3);
    EXPECT_FALSE(blur->value(QStringLiteral("inputNothing")).isValid());
    // One write and one read of an undeclared key give two log lines together. The capture starts
    // just before them, so nothing logged earlier is counted.
    EXPECT_EQ(log.lines().size(), 2);

    blur->setValue(QStringLiteral("inputRadius"), 4.5);
    blur->setValue(QStringLiteral("inputImage"), asValue(opaqueSquare));
    auto copy = blur->copy();
    EXPECT_EQ(copy->value(QStringLiteral("inputRadius")).toDouble(), 4.5);
    // Compared while both filters still have radius 4.5; once the copy's radius changes, the
    // extents would differ.
    EXPECT_EQ(copy->outputImage().extent(), blur->outputImage().extent());
    copy->setValue(QStringLiteral("inputRadius"), 1.0);
    // Changing the copy must leave the source filter as it was, so the two cannot share their
    // input values.
    EXPECT_EQ(blur->value(QStringLiteral("inputRadius")).toDouble(), 4.5);
}

TEST(BuiltinFilters, MissingImageInputsGiveNoImage)
{
    for (const char *name : {"CIAffineTransform", "CIGaussianBlur", "CISourceOverCompositing", "CIColorInvert",
                             "CIBlendWithMask", "CIDisplacementDistortion", "CIAreaAverage", "CILanczosScaleTransform",
                             "CIUnsharpMask", "CIExposureAdjust", "CIMorphologyMaximum", "CIMotionBlur"}) {
        // Other inputs have their defaults here, so the absent images alone account for the null
        // output.
        auto filter = filterWith(QLatin1String(name), {});
        EXPECT_TRUE(filter->outputImage().isNull()) << name;
        // The output can also be asked for by key, and there a null image has to appear as an
        // invalid variant, not as a variant holding an empty image.
        EXPECT_FALSE(filter->value(QStringLiteral("outputImage")).isValid()) << name;
    }
    // The background alone is not enough either.
    auto over = filterWith("CISourceOverCompositing", {{"inputBackgroundImage", asValue(opaqueSquare)}});
    EXPECT_TRUE(over->outputImage().isNull());
}

// Compares extents exactly and renders nothing. Each table row gives the inputs besides
// inputImage, which the loop adds.
TEST(BuiltinFilters, ExtentsFollowTheWrittenRules)
{
    const Image square = opaqueSquare;
    const QRectF base(0, 0, 40, 40);
    // Overlaps the square only in (30, 30, 10, 10), so a union, an intersection and either extent
    // alone are all different rectangles.
    const Image other = Image::fromColour(Qt::red).cropped(QRectF(30, 30, 20, 20));
    struct Case {
        const char *name;
        QVariantMap inputs;
        QRectF extent;
    };
    // Blurs grow by three times the radius rounded up: 3 * 2.5 = 7.5 gives 8. The morphology
    // radius is itself rounded up, 2.5 to 3, and displacement grows by half its scale, 10 to 5.
    // The area average is one pixel at the area's corner rounded down, (2.5, 3.5) to (2, 3). The
    // Lanczos width is 40 * 0.5 * 2 = 40, as the aspect ratio applies to the width only, and its
    // height is 40 * 0.5 = 20.
    const Case cases[] = {
        {"CIAffineTransform", {{"inputTransform", QVariant::fromValue(QTransform::fromScale(2, 0.5))}}, QRectF(0, 0, 80, 20)},
        {"CIGaussianBlur", {{"inputRadius", 2.5}}, base.adjusted(-8, -8, 8, 8)},
        {"CIGaussianBlur", {{"inputRadius", 0.0}}, base},
        {"CIMotionBlur", {{"inputRadius", 10.0}, {"inputAngle", 0.0}}, base.adjusted(-10, 0, 10, 0)},
        {"CISourceOverCompositing", {{"inputBackgroundImage", asValue(other)}}, QRectF(0, 0, 50, 50)},
        {"CIColorInvert", {}, base},
        {"CIBlendWithMask", {{"inputMaskImage", asValue(other)}}, QRectF(30, 30, 10, 10)},
        {"CIBlendWithMask", {{"inputMaskImage", asValue(other)}, {"inputBackgroundImage", asValue(other)}}, QRectF(30, 30, 20, 20)},
        {"CIDisplacementDistortion", {{"inputDisplacementImage", asValue(other)}, {"inputScale", 10.0}}, base.adjusted(-5, -5, 5, 5)},
        {"CIAreaAverage", {{"inputExtent", QRectF(2.5, 3.5, 10, 10)}}, QRectF(2, 3, 1, 1)},
        {"CILanczosScaleTransform", {{"inputScale", 0.5}, {"inputAspectRatio", 2.0}}, QRectF(0, 0, 40, 20)},
        {"CIUnsharpMask", {}, base},
        {"CIExposureAdjust", {}, base},
        {"CIMorphologyMaximum", {{"inputRadius", 2.5}}, base.adjusted(-3, -3, 3, 3)},
    };
    for (const Case &test : cases) {
        QVariantMap inputs = test.inputs;
        // Added to a copy because the table is constant.
        inputs.insert(QStringLiteral("inputImage"), asValue(square));
        EXPECT_EQ(filterWith(QLatin1String(test.name), inputs)->outputImage().extent(), test.extent) << test.name;
    }
    for (const char *name : {"CIAffineClamp", "CIAffineTile"}) {
        const Image output = filterWith(QLatin1String(name), {{"inputImage", asValue(square)}})->outputImage();
        EXPECT_TRUE(extent::isInfinite(output.extent())) << name;
    }
    for (const char *name : {"CIConstantColorGenerator", "CIRandomGenerator"})
        EXPECT_TRUE(extent::isInfinite(filterWith(QLatin1String(name), {})->outputImage().extent())) << name;
    // An endless image stays endless through a blur.
    auto blur = filterWith("CIGaussianBlur", {{"inputImage", asValue(Image::fromColour(Qt::red))}});
    // Asks only for a very large extent, so the blur may adjust the endless rectangle's sides
    // without failing the test.
    EXPECT_GE(blur->outputImage().extent().width() + blur->outputImage().extent().height(), 100000);
}

TEST(BuiltinFilters, GaussianBlurMatchesTheSampledGaussian)
{
    // A one-pixel-wide white line at x = 20 blurred with sigma 3: the row is the normalised Gaussian.
    const Image line = Image::fromColour(Qt::white).cropped(QRectF(20, 0, 1, 60));
    const double sigma = 3;
    auto blur = filterWith("CIGaussianBlur", {{"inputImage", asValue(line)}, {"inputRadius", sigma}});
    // The row at y = 30 is 30 pixels from both ends of the line, beyond the blur's reach of 9, so
    // the vertical pass leaves it unchanged and a one-dimensional formula is enough.
    const std::vector<float> row = redRow(blur->outputImage(), QRectF(0, 30, 41, 1));
    double total = 0;
    // The weights stop at three sigma, 9 pixels, and are divided by their sum, about 7.5, which
    // puts the peak at x = 20 near 0.133.
    for (int k = -9; k <= 9; ++k)
        total += std::exp(-k * k / (2 * sigma * sigma));
    // At x = 10 and x = 30 the distance is 10, just past the last weight; the formula gives about
    // 0.0005 there, which the tolerance of 0.002 covers.
    for (int x = 10; x <= 30; ++x) {
        const double expected = std::exp(-(x - 20) * (x - 20) / (2 * sigma * sigma)) / total;
        EXPECT_NEAR(row[size_t(x)], expected, 0.002) << x;
    }
    EXPECT_NEAR(row[0], 0, 1e-4);
}

TEST(BuiltinFilters, WideGaussianBlurOfAnEdgeFollowsTheErrorFunction)
{
    // White from x = 100 on; wide blurs run at reduced size and must still match closely.
    const Image half = Image::fromColour(Qt::white).cropped(QRectF(100, 0, 200, 200));
    // At sigma 25 the blur reaches 75 pixels. The sampled row is 100 from the top and bottom edges
    // and the samples end at x = 159, far from the right edge at 300, so only the edge at x = 100
    // affects them.
    for (double sigma : {6.0, 12.0, 25.0}) {
        auto blur = filterWith("CIGaussianBlur", {{"inputImage", asValue(half)}, {"inputRadius", sigma}});
        EXPECT_EQ(blur->outputImage().extent(), QRectF(100, 0, 200, 200).adjusted(-std::ceil(3 * sigma), -std::ceil(3 * sigma),
                                                                                   std::ceil(3 * sigma), std::ceil(3 * sigma)));
        const std::vector<float> row = redRow(blur->outputImage(), QRectF(0, 100, 200, 1));
        for (int x = 40; x < 160; x += 7) {
            // A pixel is judged at its centre, hence the 0.5. For sigma 12 at x = 96 the centre is
            // 3.5 before the edge, which gives about 0.385.
            const double expected = 0.5 * std::erfc((100 - (x + 0.5)) / (sigma * std::sqrt(2.0)));
            EXPECT_NEAR(row[size_t(x)], expected, 0.01) << "sigma " << sigma << " at " << x;
        }
    }
}

TEST(BuiltinFilters, PointwiseFiltersComputeTheirFormulas)
{
    const QColor base(200, 100, 50);
    const Image colour = Image::fromColour(base).cropped(QRectF(0, 0, 4, 4));
    const QImage inverted = Context().render(filterWith("CIColorInvert", {{"inputImage", asValue(colour)}})->outputImage(),
                                             QRectF(1, 1, 1, 1));
    // Inversion takes place in linear light, not on the stored bytes: 200 is about 0.578 linear,
    // its inverse 0.422 encodes to about 174, whereas 255 - 200 would be 55.
    auto invertedChannel = [](int value) { return qRound(255 * colour::srgbFromLinear(1 - colour::linearFromSrgb(value / 255.0))); };
    EXPECT_TRUE(nearPixel(inverted.pixel(0, 0), qRgb(invertedChannel(200), invertedChannel(100), invertedChannel(50))));

    const QImage exposed = Context().renderFloat(
        filterWith("CIExposureAdjust", {{"inputImage", asValue(colour)}, {"inputEV", -1.0}})->outputImage(), QRectF(1, 1, 1, 1));
    // One stop down halves the linear value, so red 200 goes from about 0.578 to 0.289. A float
    // render is read to compare before any sRGB encoding.
    EXPECT_NEAR(reinterpret_cast<const float *>(exposed.constScanLine(0))[0], colour::linearFromSrgb(200 / 255.0) / 2, 1e-3);

    // Sharpening leaves flat areas alone.
    const QImage sharpened = Context().render(
        filterWith("CIUnsharpMask", {{"inputImage", asValue(Image::fromColour(base).cropped(QRectF(0, 0, 40, 40)))}})->outputImage(),
        QRectF(20, 20, 1, 1));
    // The sample lies in the middle of the square, away from the edges, where the blur would mix
    // in transparent surroundings and change the colour.
    EXPECT_TRUE(nearPixel(sharpened.pixel(0, 0), base.rgb()));
}

TEST(BuiltinFilters, BlendWithMaskChoosesByTheMask)
{
    const Image red = Image::fromColour(Qt::red).cropped(QRectF(0, 0, 4, 1));
    const Image blue = Image::fromColour(Qt::blue).cropped(QRectF(0, 0, 4, 1));
    // The mask covers only the left two pixels. Beyond its extent it is transparent, so the
    // background must show there.
    const Image mask = Image::fromColour(Qt::white).cropped(QRectF(0, 0, 2, 1));
    const QImage blended = Context().render(
        filterWith("CIBlendWithMask", {{"inputImage", asValue(red)}, {"inputBackgroundImage", asValue(blue)}, {"inputMaskImage", asValue(mask)}})
            ->outputImage(),
        QRectF(0, 0, 4, 1));
    EXPECT_TRUE(nearPixel(blended.pixel(0, 0), qRgb(255, 0, 0)));
    EXPECT_TRUE(nearPixel(blended.pixel(3, 0), qRgb(0, 0, 255)));
}

// The area average is worked out on the processor, with no call on the device, as the device
// works it out: over opaque and translucent pictures, an area reaching beyond the picture, one
// taller than a strip read at once, one far from the origin, and one of a blurred picture.
TEST(BuiltinFilters, AreaAverageIsWorkedOutWithoutTheDeviceAsOnIt)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Image opaque = Image::fromBitmap(imagingtest::grainyStripes(300, 200));
    const Image translucent =
        Image::fromBitmap(imagingtest::fadedToTheRight(imagingtest::grainyStripes(300, 600), 250, 30));
    // Each input is a function so that it is built inside the render being measured; the blurred
    // picture thus goes through the chosen path together with its average.
    const struct {
        const char *name;
        std::function<Image()> input;   // built with the path chosen
        QRectF area;
    } cases[] = {
        {"opaque, whole", [&] { return opaque; }, QRectF(0, 0, 300, 200)},
        {"translucent, taller than a strip", [&] { return translucent; }, QRectF(0, 0, 300, 600)},
        {"translucent, a part", [&] { return translucent; }, QRectF(40.5, 70.25, 90, 130)},
        {"reaching beyond the picture", [&] { return opaque; }, QRectF(200, 100, 250, 250)},
        {"far from the origin", [&] { return opaque.transformed(QTransform::fromTranslate(5000, -3000)); },
         QRectF(5010, -2990, 120, 80)},
        {"blurred",
         [&] { return filterWith("CIGaussianBlur", {{"inputImage", asValue(translucent)}, {"inputRadius", 6.0}})->outputImage(); },
         QRectF(0, 0, 300, 600)},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const auto average = [&] {
            return filterWith("CIAreaAverage", {{"inputImage", asValue(test.input())}, {"inputExtent", test.area}})->outputImage();
        };
        const imagingtest::Rendered processor = imagingtest::renderedWith(true, average, {});
        // Without this check, a silent fall back to the device would make the comparison below
        // pass by comparing the device with itself.
        EXPECT_TRUE(processor.withoutDevice);
        const imagingtest::Rendered device = imagingtest::renderedWith(false, average, {});
        ASSERT_EQ(processor.bitmap.size(), QSize(1, 1));
        ASSERT_EQ(device.bitmap.size(), QSize(1, 1));
        // Guards against two empty results agreeing. The area reaching beyond the picture overlaps
        // it in 100 by 100 of 250 by 250 pixels, so even there about 16% coverage remains.
        EXPECT_GT(qAlpha(device.bitmap.pixel(0, 0)), 0);
        EXPECT_TRUE(nearPixel(processor.bitmap.pixel(0, 0), device.bitmap.pixel(0, 0)));
    }
}

TEST(BuiltinFilters, AreaAverageLanczosMorphologyDisplacementAndNoise)
{
    // Half white, half transparent: the premultiplied average is half white.
    const Image half = Image::fromColour(Qt::white).cropped(QRectF(0, 0, 5, 10));
    const QImage average = Context().renderFloat(
        filterWith("CIAreaAverage", {{"inputImage", asValue(half)}, {"inputExtent", QRectF(0, 0, 10, 10)}})->outputImage(),
        QRectF(0, 0, 1, 1));
    // Index 3 is alpha: 50 covered pixels of the area's 100 give 0.5.
    EXPECT_NEAR(reinterpret_cast<const float *>(average.constScanLine(0))[3], 0.5, 1e-3);

    // Shrinking a fine checkerboard by four averages it to grey.
    const Image board = Image::fromBitmap(imagingtest::checkerboard(64, 64, 1));
    // The board shrinks from 64 to 16 pixels, and x = 4 to 11 at y = 8 stays clear of its edges,
    // where transparency would darken the average. The 0.5 is in linear working space.
    const std::vector<float> grey = redRow(
        filterWith("CILanczosScaleTransform", {{"inputImage", asValue(board)}, {"inputScale", 0.25}})->outputImage(),
        QRectF(4, 8, 8, 1));
    for (float value : grey)
        EXPECT_NEAR(value, 0.5, 0.03);

    // The maximum spreads a white dot over a disc.
    const Image dot = Image::fromColour(Qt::white).cropped(QRectF(10, 10, 1, 1));
    const QImage grown = Context().render(
        filterWith("CIMorphologyMaximum", {{"inputImage", asValue(dot)}, {"inputRadius", 2.0}})->outputImage(), QRectF(7, 7, 7, 7));
    // Row r of this render shows y = 13 - r and column c shows x = 7 + c. The distance to the dot
    // is exactly 2, so the disc includes its rim.
    EXPECT_EQ(qAlpha(grown.pixel(3, 1)), 255);   // (10, 12): two above the dot
    // The offset (-2, 2) is about 2.83 from the dot, beyond radius 2; a square neighbourhood would
    // have filled this pixel.
    EXPECT_EQ(qAlpha(grown.pixel(1, 1)), 0);     // (8, 12): outside the disc's corner

    // Mid grey displaces nothing.
    const QImage bitmap = imagingtest::gradientBitmap(6, 6);
    const Image neutral = Image::fromColour(QColor(128, 128, 128)).cropped(QRectF(0, 0, 6, 6));
    const QImage displaced = Context().render(
        filterWith("CIDisplacementDistortion",
                   {{"inputImage", asValue(Image::fromBitmap(bitmap))}, {"inputDisplacementImage", asValue(neutral)}, {"inputScale", 1.0}})
            ->outputImage(),
        QRectF(0, 0, 6, 6));
    // 128 of 255 is about 0.502, not an exact half, so the pixels are compared with some
    // tolerance.
    EXPECT_TRUE(nearPixel(displaced.pixel(3, 3), bitmap.pixel(3, 3), 2));

    // Noise is the same at every render, and differs between pixels.
    const Image noise = filterWith("CIRandomGenerator", {})->outputImage();
    const QImage first = Context().render(noise, QRectF(0, 0, 8, 8));
    // A new Context renders the same image again, so the noise cannot depend on state kept by one
    // context.
    EXPECT_EQ(first, Context().render(noise, QRectF(0, 0, 8, 8)));
    EXPECT_NE(first.pixel(0, 0), first.pixel(1, 0));
}

TEST(ImageAccumulator, KeepsRenderedPixelsInBothFormats)
{
    for (auto format : {ImageAccumulator::Format::RGBAFloat, ImageAccumulator::Format::ARGB8}) {
        ImageAccumulator accumulator(QRectF(10, 20, 4, 4), format);
        // A new accumulator starts transparent, before any image is set.
        EXPECT_EQ(qAlpha(Context().render(accumulator.image(), QRectF(10, 20, 4, 4)).pixel(0, 0)), 0);
        accumulator.setImage(Image::fromColour(QColor(30, 60, 90)));
        // The colour is endless, so the rectangle alone limits what is replaced; pixels outside it
        // must keep the earlier colour.
        accumulator.setImage(Image::fromColour(QColor(200, 0, 0)), QRectF(10, 20, 2, 2));
        const Image kept = accumulator.image();
        // The extent stays the accumulator's own even though both images set into it were endless.
        EXPECT_EQ(kept.extent(), QRectF(10, 20, 4, 4));
        const QImage rendered = Context().render(kept, kept.extent());
        EXPECT_TRUE(nearPixel(rendered.pixel(0, 0), qRgb(30, 60, 90)));   // top left
        // Row 3 is y = 20, inside the replaced part, which spans y = 20 to 22; row 0 is y = 23,
        // above it.
        EXPECT_TRUE(nearPixel(rendered.pixel(0, 3), qRgb(200, 0, 0)));    // bottom left: the dirty part
    }
}

TEST(Context, WritesFilesThroughTheImageWriters)
{
    const QString path = QDir::tempPath() + QStringLiteral("/imaging-context-test.png");
    EXPECT_TRUE(Context().write(opaqueSquare, QRectF(0, 0, 4, 4), path));
    // Reading the file back shows that a decodable picture of the requested size was written,
    // beyond what the returned flag says.
    EXPECT_EQ(QImage(path).size(), QSize(4, 4));
    QFile::remove(path);
    // Starts after the successful write, so the lines counted come from the failing one, which
    // must both return false and log.
    platform::foundation::LogCapture log;
    EXPECT_FALSE(Context().write(opaqueSquare, QRectF(0, 0, 4, 4), QStringLiteral("/no/such/folder/x.png")));
    EXPECT_FALSE(log.lines().isEmpty());
}
