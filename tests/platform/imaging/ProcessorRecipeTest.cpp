#include "PixelChecks.h"

#include "platform/gpu/Device.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/Kernel.h"
#include "platform/imaging/ProcessorEvaluation.h"
#include "platform/imaging/ProcessorKernel.h"
#include "platform/imaging/Renderer.h"
#include "platform/imaging/SymmetricTaps.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

using namespace platform::imaging;
using imagingtest::deviceReady;
using imagingtest::grainyStripes;
using imagingtest::largestDifference;

// Named: the test programs are built a few files in one, beside helpers of the same names.
namespace processorrecipetest {

using imagingtest::Rendered;
using imagingtest::renderedWith;

namespace {

// The text name the test's kernels are found under.
const QString textName = QStringLiteral("ProcessorRecipeTest");

const char *const kernelText = R"(
kernel vec4 mixShifted(sampler a, sampler b, float amount, vec2 shift)
{
    vec2 p = destCoord();
    return sample(a, p) * (1.0 - amount) + sample(b, p + shift) * amount;
}
kernel vec4 swapped(sampler a)
{
    vec4 c = sample(a, destCoord());
    return vec4(c.gbr, c.a);
}
kernel vec4 tinted(color tint)
{
    return tint;
}
)";

void store(float *out, const QVector4D &c)
{
    out[0] = c.x();
    out[1] = c.y();
    out[2] = c.z();
    out[3] = c.w();
}

// Each pixel of the call's rectangle as `pixel` answers it at its centre.
void eachPixel(const ProcessorKernelCall &call, const std::function<QVector4D(float x, float y)> &pixel)
{
    float *out = call.out;
    for (int y = call.rect.top(); y <= call.rect.bottom(); ++y) {
        for (int x = call.rect.left(); x <= call.rect.right(); ++x, out += 4)
            store(out, pixel(float(x) + 0.5f, float(y) + 0.5f));
    }
}

void mixShifted(const ProcessorKernelCall &call)
{
    const float amount = call.values[0].x();
    const QVector4D shift = call.values[1];
    eachPixel(call, [&](float x, float y) {
        return call.samplers[0].sample(x, y) * (1 - amount) + call.samplers[1].sample(x + shift.x(), y + shift.y()) * amount;
    });
}

void swapped(const ProcessorKernelCall &call)
{
    eachPixel(call, [&](float x, float y) {
        const QVector4D c = call.samplers[0].sample(x, y);
        return QVector4D(c.y(), c.z(), c.x(), c.w());
    });
}

struct TestKernels {
    std::shared_ptr<const Kernel> mixShifted, swapped, tinted;
};

// The test's kernels, with the processor versions of the first two: the third has none.
const TestKernels &kernels()
{
    static const TestKernels made = [] {
        ProcessorKernels::add(textName, QStringLiteral("mixShifted"), mixShifted);
        ProcessorKernels::add(textName, QStringLiteral("swapped"), swapped);
        const auto compiled = Kernel::compile(QString::fromLatin1(kernelText), nullptr, textName);
        return compiled.size() == 3 ? TestKernels{compiled[0], compiled[1], compiled[2]} : TestKernels{};
    }();
    return made;
}

// The two images mixed, the second read moved by the shift, over the first's extent.
Image mixed(const Image &a, const Image &b, double amount, const QVector2D &shift, const std::optional<QRectF> &domain = {})
{
    Kernel::ApplyOptions options;
    options.regionOfInterest = [shift](int sampler, const QRectF &destination) {
        return sampler == 0 ? destination : destination.translated(shift.x(), shift.y());
    };
    options.domain = domain;
    return kernels().mixShifted->apply(a.extent(), {Sampler(a), Sampler(b), amount, shift}, options);
}

Image swappedChannels(const Image &input)
{
    return kernels().swapped->apply(input.extent(), {Sampler(input)});
}

Image filtered(const char *name, const Image &input, const QVariantMap &values)
{
    auto filter = Filter::make(QString::fromLatin1(name));
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    for (auto value = values.begin(); value != values.end(); ++value)
        filter->setValue(value.key(), value.value());
    return filter->outputImage();
}

Image blurred(const Image &input, double sigma)
{
    return filtered("CIGaussianBlur", input, {{QStringLiteral("inputRadius"), sigma}});
}

Image resampled(const Image &input, double scale, double aspect = 1)
{
    return filtered("CILanczosScaleTransform", input,
                    {{QStringLiteral("inputScale"), scale}, {QStringLiteral("inputAspectRatio"), aspect}});
}

Image exposed(const Image &input, double ev)
{
    return filtered("CIExposureAdjust", input, {{QStringLiteral("inputEV"), ev}});
}

// The stripes, translucent towards the right, with a clear border.
QImage translucentStripes(int width, int height)
{
    QImage layer = imagingtest::fadedToTheRight(grainyStripes(width, height), 240, 40);
    QPainter painter(&layer);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(0, 0, width, 6), Qt::transparent);
    return layer;
}

}  // namespace

// Recipes of every kind of step, and chains of them, are worked out wholly on the processor, with
// no device pass, where every step has a processor version, and give the device's pixels within a
// level of 8-bit output: repeated, clamped, turned and cut pictures, blurs, changes of colour,
// kernel routines with regions of interest and domains, composites, inputs read twice, outputs of
// more than one tile, repetitions and translucent 8-bit pictures read between their pixels.
TEST(ProcessorRecipe, AWholeRecipeIsWorkedOutOnTheProcessorAsTheDeviceDrawsIt)
{
    ASSERT_TRUE(deviceReady());
    ASSERT_TRUE(kernels().mixShifted);
    const Image opaque = Image::fromBitmap(grainyStripes(700, 500));
    const Image small = Image::fromBitmap(grainyStripes(37, 23));
    const Image translucent = Image::fromBitmap(translucentStripes(300, 200));
    const Image floats = Image::fromBitmap(translucentStripes(260, 180).convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied));
    const int blurReach = SymmetricTaps::gaussian(2).reach();
    QTransform turn;
    turn.translate(200, 150).rotate(23).scale(1.2, 0.8).translate(-200, -150);
    const struct {
        const char *name;
        std::function<Image()> recipe;
        QRectF rect;   // empty: the output's extent
    } cases[] = {
        {"a picture repeated", [&] { return small.tiled().cropped(QRectF(-50, -40, 300, 200)); }, {}},
        {"a blur's edges repeated", [&] { return blurred(small, 1.5).clampedToExtent().cropped(QRectF(-60, -30, 200, 120)); }, {}},
        {"a blur turned", [&] { return blurred(opaque, 1.2).transformed(turn); }, {}},
        {"a blur cut at whole pixels",
         [&] { return blurred(floats.transformed(QTransform::fromTranslate(10, -7)), 2).cropped(QRectF(20, 30, 150, 90)); }, {}},
        {"a picture cut, then turned", [&] { return opaque.cropped(QRectF(100, 80, 300, 200)).transformed(turn); }, {}},
        {"a picture shrunk with its edges repeated",
         [&] { return resampled(floats.clampedToExtent(), 0.6).cropped(resampled(floats, 0.6).extent()); }, {}},
        {"floats enlarged and stretched, then a routine", [&] { return swappedChannels(resampled(floats, 1.3, 0.7)); }, {}},
        {"a change of colour", [&] { return exposed(translucent, 0.7); }, {}},
        {"a blur of changed colours", [&] { return blurred(exposed(opaque, -0.5), 2.5); }, {}},
        {"floats blurred", [&] { return blurred(floats, 3); }, {}},
        {"a routine over a blur over a cut picture turned a quarter",
         [&] {
             const QTransform quarter = QTransform::fromTranslate(40, -20).rotate(90);
             return swappedChannels(blurred(opaque.cropped(QRectF(100, 80, 300, 200)).transformed(quarter), 1.5));
         },
         {}},
        {"a routine reading two inputs, one moved, within a domain",
         [&] { return mixed(small.tiled(), blurred(opaque, 1), 0.4, QVector2D(7.5f, -3.25f), QRectF(40.5, 30.7, 500.2, 300)); }, {}},
        {"a routine reading one input twice",
         [&] {
             const Image once = blurred(floats, 2);
             return mixed(once, once, 0.5, QVector2D(-12, 9));
         },
         {}},
        {"a composite of repeated pictures",
         [&] {
             const Image first = small.tiled().cropped(QRectF(0, 0, 200, 150));
             const Image second = swappedChannels(translucent).tiled().cropped(QRectF(60, 40, 250, 180));
             return second.composited(first.composited(Image::fromColour(QColor(20, 80, 160)).cropped(QRectF(-20, -20, 400, 300))));
         },
         {}},
        {"over more than one tile", [&] { return swappedChannels(opaque.transformed(QTransform::fromScale(2.1, 2.4))); }, {}},
        // Steps that leave part of a tile transparent get buffers that other steps and tiles
        // filled with opaque pixels before.
        {"parts left transparent in buffers filled before",
         [&] {
             const Image filled = swappedChannels(opaque.transformed(QTransform::fromScale(3.2, 2.8)));
             const Image top = exposed(translucent.transformed(QTransform::fromTranslate(1300, 200)), 0.3);
             return top.composited(filled.cropped(QRectF(0, 0, 1100, 1000)));
         },
         {}},
        // The blur reads exactly the picture's pixels kept for the mix, which reads them after.
        {"a blur of changed colours of a picture another step reads after it",
         [&] { return mixed(blurred(exposed(translucent, 0.8), 2), translucent, 0.5, QVector2D(0, 0)); },
         QRectF(0, 0, 300, 200).adjusted(1 + blurReach, 1 + blurReach, -1 - blurReach, -1 - blurReach)},
        // A routine reading between pixels reads a repetition's texels, each read held within the
        // repeated ones, and an 8-bit picture with alpha filtered as stored, as the device does.
        {"a repetition read between pixels",
         [&] { return mixed(opaque, translucent.tiled(), 0.8, QVector2D(0.35f, -0.6f)); }, {}},
        {"a repetition turned and enlarged, read between pixels",
         [&] { return mixed(opaque, translucent.tiled().transformed(turn), 0.8, QVector2D(0.35f, -0.6f)); }, {}},
        {"a repetition of a fractional period, read between pixels",
         [&] { return mixed(opaque, small.transformed(QTransform::fromScale(1.37, 1.37)).tiled(), 0.8, QVector2D(-0.3f, 0.45f)); }, {}},
        {"a repetition turned and drawn", [&] { return translucent.tiled().transformed(turn).cropped(QRectF(-40, -30, 500, 400)); }, {}},
        // The device cuts a turned, repeated or clamped image at each point it reads, not along texels.
        {"a repetition turned, cut between pixels",
         [&] { return translucent.tiled().transformed(turn).cropped(QRectF(-40.3, -30.6, 500.5, 400.25)); }, {}},
        {"a blur turned, cut between pixels", [&] { return blurred(opaque, 1).transformed(turn).cropped(QRectF(40.3, 30.6, 300.5, 200.25)); }, {}},
        {"a repetition turned and cut, read between pixels",
         [&] { return mixed(opaque, translucent.tiled().transformed(turn).cropped(QRectF(-40, -30, 500, 400)), 0.8, QVector2D(0.35f, -0.6f)); },
         {}},
        {"a translucent 8-bit picture read between pixels", [&] { return mixed(opaque, translucent, 0.7, QVector2D(7.5f, -3.25f)); }, {}},
        {"a translucent 8-bit picture with its edges repeated, read between pixels",
         [&] { return mixed(opaque, translucent.clampedToExtent(), 0.7, QVector2D(-0.5f, 0.25f)); }, {}},
        // Tiles beyond the one row of the picture still read the whole row along their width.
        {"one row with its edges repeated, enlarged over tiles beyond it",
         [&] { return Image::fromBitmap(grainyStripes(64, 1)).clampedToExtent().transformed(QTransform::fromScale(20, 20)); },
         QRectF(0, -1300, 1280, 2600)},
        {"a part far from the origin", [&] { return blurred(opaque.clampedToExtent(), 2).transformed(turn); }, QRectF(3000, -2000, 240, 160)},
    };
    for (const auto &test : cases) {
        const Rendered device = renderedWith(false, test.recipe, test.rect);
        const Rendered processor = renderedWith(true, test.recipe, test.rect);
        ASSERT_FALSE(device.bitmap.isNull()) << test.name;
        ASSERT_FALSE(processor.bitmap.isNull()) << test.name;
        EXPECT_LE(largestDifference(processor.bitmap, device.bitmap), 1) << test.name;
        EXPECT_GT(device.passes, 0) << test.name;
        EXPECT_TRUE(processor.withoutDevice) << test.name;
        EXPECT_EQ(processor.passes, 0) << test.name;
    }
}

// A step that several steps read, made over its whole extent once for the render, is kept as
// the half floats its values were rounded to, and gives the values it would give unkept.
TEST(ProcessorRecipe, AStepReadBySeveralIsKeptAtTwoBytesAValue)
{
    ASSERT_TRUE(kernels().swapped);
    const imagingtest::PathChosen path(true);
    const QImage floats = translucentStripes(260, 180).convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied);
    const auto recipe = [&] { return swappedChannels(blurred(Image::fromBitmap(floats), 2)); };
    const Image shared = recipe();
    // Held twice, as by two steps that read it.
    const Image alsoHeld = shared;
    const QRect whole = shared.extent().toAlignedRect();
    const QRect part(-3, 20, 150, 90);
    ProcessorEvaluation evaluation;
    const std::optional<ProcessorEvaluation::Pixels> kept = evaluation.pixels(shared.node(), part);
    const std::optional<ProcessorEvaluation::Pixels> again = evaluation.pixels(shared.node(), part.translated(40, 30));
    ASSERT_TRUE(kept && again);
    // The picture the blur reads twice (drawn as a scene, not rounded) keeps its floats.
    const size_t picture = size_t(floats.width()) * size_t(floats.height()) * 4 * sizeof(float);
    EXPECT_EQ(evaluation.keptBytes(), size_t(whole.width()) * size_t(whole.height()) * 4 * 2 + picture);
    // Made anew by an evaluation for a step that nothing else holds.
    const auto unkept = [&](const QRect &region) {
        const std::shared_ptr<const ImageNode> node = recipe().node();
        return ProcessorEvaluation().pixelsOver(node, region);
    };
    for (const auto &[pixels, region] : {std::pair{kept, part}, std::pair{again, part.translated(40, 30)}}) {
        const std::optional<ProcessorEvaluation::Pixels> fresh = unkept(region);
        ASSERT_TRUE(fresh);
        std::vector<float> asked(size_t(region.width()) * size_t(region.height()) * 4, -1.0f);
        pixels->copyInto(region, asked.data());
        EXPECT_TRUE(std::equal(asked.begin(), asked.end(), fresh->values->begin()));
    }
}

// A recipe with one step that has no processor version is drawn on the device whole, as it is
// where the processor path is not in use.
TEST(ProcessorRecipe, ARecipeWithAStepWithoutAProcessorVersionIsDrawnOnTheDevice)
{
    ASSERT_TRUE(deviceReady());
    ASSERT_TRUE(kernels().tinted);
    const Image opaque = Image::fromBitmap(grainyStripes(300, 200));
    const auto recipe = [&] {
        const Image tint = kernels().tinted->apply(QRectF(50, 40, 100, 80), {QColor(200, 30, 90, 160)});
        return swappedChannels(tint.composited(opaque.tiled().cropped(QRectF(0, 0, 400, 300))));
    };
    const Rendered device = renderedWith(false, recipe, {});
    const Rendered processor = renderedWith(true, recipe, {});
    ASSERT_FALSE(processor.bitmap.isNull());
    EXPECT_FALSE(processor.withoutDevice);
    EXPECT_EQ(processor.passes, device.passes);
    EXPECT_LE(largestDifference(processor.bitmap, device.bitmap), 1);
}

namespace {

// In a process where no device can be opened (the EGL dispatcher finds no driver): renders a
// recipe of a repeated picture, blurred, its colours changed, cut and laid over a colour, which
// the processor works out whole. Exits 0 when it is drawn and no device was to be had.
[[noreturn]] void renderWithNoDeviceToBeHad()
{
    qputenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no-driver.json");
    qputenv("QUORVANTA_PROCESSOR_PATH", "1");
    const Image small = Image::fromBitmap(grainyStripes(37, 23));
    const Image recipe = exposed(blurred(small.tiled(), 2), 0.5)
                             .cropped(QRectF(0, 0, 300, 200))
                             .composited(Image::fromColour(QColor(250, 240, 230)));
    const bool drawn = !Context().render(recipe, QRectF(-20, -20, 340, 240)).isNull();
    const bool deviceOpened = platform::gpu::Device::shared() != nullptr;
    std::fprintf(stderr, "drawn %d, device %d\n", drawn, deviceOpened);
    std::exit(drawn && !deviceOpened ? 0 : 1);
}

}  // namespace

// A recipe the processor works out whole neither opens the device nor waits for it: it is drawn
// where no device can be had at all.
TEST(ProcessorRecipe, ARecipeWorkedOutOnTheProcessorOpensNoDevice)
{
    // A fresh process, whose device nothing has asked for yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(renderWithNoDeviceToBeHad(), testing::ExitedWithCode(0), "drawn 1, device 0");
}

}  // namespace processorrecipetest
