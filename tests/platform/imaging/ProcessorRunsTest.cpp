#include "platform/imaging/BuiltinProcessorRoutines.h"
#include "platform/imaging/ProcessorKernel.h"
#include "platform/imaging/ProcessorShading.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>

#include <cmath>
#include <functional>
#include <vector>

using namespace platform::imaging;

// Named apart, since the test files may be compiled as one.
namespace processorrunstests {

// Pixels of rect, each channel a different value, alpha above each colour (premultiplied).
std::vector<float> grainyPixels(const QRect &rect)
{
    std::vector<float> pixels(size_t(rect.width()) * size_t(rect.height()) * 4);
    for (size_t at = 0; at < pixels.size(); at += 4) {
        const float alpha = 0.25f + 0.75f * std::fmod(float(at) * 0.618034f, 1.0f);
        for (size_t channel = 0; channel < 3; ++channel)
            pixels[at + channel] = alpha * std::fmod(float(at + channel * 7) * 0.377f, 1.0f);
        pixels[at + 3] = alpha;
    }
    return pixels;
}

QImage grainyPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int alpha = 64 + (x * 37 + y * 11) % 192;
            picture.setPixel(x, y, qRgba((x * 53 + y) % (alpha + 1), (y * 29) % (alpha + 1), (x * y) % (alpha + 1), alpha));
        }
    }
    return picture;
}

// Whether each point of a run reads as sample() reads it alone, to a few units of the float's
// last place.
::testing::AssertionResult runReadsAsEachPoint(const ProcessorSampler &sampler, float x, float y, float dx, float dy,
                                               int count)
{
    std::vector<float> run(size_t(count) * 4, -1.0f);
    sampler.sampleRun(x, y, dx, dy, count, run.data());
    for (int i = 0; i < count; ++i) {
        const QVector4D alone = sampler.sample(x + float(i) * dx, y + float(i) * dy);
        for (int channel = 0; channel < 4; ++channel) {
            const float read = run[size_t(i) * 4 + size_t(channel)];
            if (!(std::abs(read - alone[channel]) <= 1e-6f))
                return ::testing::AssertionFailure() << "point " << i << " channel " << channel << ": " << read
                                                     << " in the run, " << alone[channel] << " alone";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace processorrunstests

using namespace processorrunstests;

// A run of points read at once gives what each point read alone gives: runs of odd lengths,
// starting and ending beyond the image's edges, on texel centres and between them, along a row
// and slanting, from float pixels and from 8-bit pictures, straight, moved through a map with its
// edges clamped or repeated, and cropped.
TEST(ProcessorRuns, ASamplerReadsARunAsEachOfItsPointsReadAlone)
{
    const QRect rect(-3, 2, 37, 21);
    const QRect valid = rect.adjusted(1, 2, -2, -1);
    const std::vector<float> pixels = grainyPixels(rect);
    const QRectF extent(valid);
    const QImage picture = grainyPicture(29, 17);
    const QRect pictureValid = picture.rect().adjusted(0, 1, -1, 0);

    struct Sampler {
        const char *name;
        std::function<ProcessorSampler()> make;
    };
    const Sampler samplers[] = {
        {"linear", [&] { return ProcessorSampler(pixels.data(), rect, valid, extent, false); }},
        {"nearest", [&] { return ProcessorSampler(pixels.data(), rect, valid, extent, true); }},
        {"picture", [&] { return ProcessorSampler(picture, pictureValid, extent, false); }},
        {"picture nearest", [&] { return ProcessorSampler(picture, pictureValid, extent, true); }},
        {"clamped through a map",
         [&] {
             ProcessorSampler s(pixels.data(), rect, valid, extent, false);
             s.readThrough(QTransform(0.9, 0.1, -0.2, 1.1, 3.3, -1.7), ProcessorSampler::Edges::Clamped, QRectF(valid));
             return s;
         }},
        {"repeated through a map",
         [&] {
             ProcessorSampler s(pixels.data(), rect, valid, extent, false);
             s.readThrough(QTransform::fromTranslate(-7.25, 2.5), ProcessorSampler::Edges::Repeated, QRectF(valid));
             return s;
         }},
        {"cropped",
         [&] {
             ProcessorSampler s(pixels.data(), rect, valid, extent, false);
             s.cropTo(QRectF(2.5, 4, 20, 9.5));
             return s;
         }},
    };
    struct Run {
        float x, y, dx, dy;
        int count;
    };
    const Run runs[] = {
        {0.5f, 10.5f, 1, 0, 1},       // a single point
        {-9.5f, 10.5f, 1, 0, 61},     // across both edges, on texel centres
        {2.5f, 7.5f, 1, 0, 7},        // inside
        {-9.5f, 9.8f, 1, 0, 61},      // on texel centres across, between rows
        {-6.3f, 9.8f, 1, 0, 55},      // between texel centres, across both edges
        {-5.8f, 8.6f, 1, 0, 45},      // through the left edge's outer half texel
        {-5.2f, 6.4f, 1, 0, 45},      // through the right edge's outer half texel
        {3.75f, 4.25f, 1, 0, 33},     // near the lowest row
        {-2.5f, 4.1f, 1, 0, 41},      // on the lowest valid row's outer half texel
        {1.5f, 22.5f, 1, 0, 19},      // beyond the highest row
        {-20.5f, 0.5f, 1, 0, 5},      // wholly outside
        {0.5f, 12.5f, 2, 0, 23},      // every second pixel
        {0.25f, 5.5f, 0.5f, 0, 67},   // half a pixel a step
        {-4.5f, 3.5f, 1, 0.35f, 45},  // slanting
        {30.5f, 15.5f, -1, 0, 39},    // backwards
    };
    for (const Sampler &made : samplers) {
        const ProcessorSampler sampler = made.make();
        for (const Run &run : runs) {
            SCOPED_TRACE(testing::Message() << made.name << ", from " << run.x << ", " << run.y << " by " << run.dx << ", "
                                            << run.dy << ", " << run.count << " points");
            EXPECT_TRUE(runReadsAsEachPoint(sampler, run.x, run.y, run.dx, run.dy, run.count));
        }
    }
}

// Each routine that reads a run at a time computes every pixel of a rectangle as it computes the
// pixel alone: rows longer than a run, odd widths, pixels reading across their images' edges.
TEST(ProcessorRuns, ARoutineComputesARectangleAsEachOfItsPixelsAlone)
{
    addBuiltinProcessorRoutines();
    const QRect rect(-3, 2, 301, 9);
    const std::vector<float> pixels = grainyPixels(rect);
    const std::vector<float> others = grainyPixels(rect.adjusted(0, 0, 0, 1));
    const QRect valid = rect.adjusted(2, 1, -3, -2);
    const QRectF extent(valid);
    const QRect drawn(-5, 1, 307, 11);
    struct Routine {
        const char *name;
        std::vector<QVector4D> values;
    };
    const Routine routines[] = {
        {"copy", {}},
        {"encodeSrgb", {QVector4D(1, 0, 0, 0)}},
        {"halve", {}},
        {"colorInvert", {}},
        {"blendWithMask", {}},
        {"exposure", {QVector4D(0.7f, 0, 0, 0)}},
        {"unsharpCombine", {QVector4D(0.4f, 0, 0, 0)}},
    };
    for (const Routine &routine : routines) {
        SCOPED_TRACE(routine.name);
        const ProcessorRoutine work = ProcessorKernels::find(QStringLiteral("builtin"), QString::fromLatin1(routine.name));
        ASSERT_NE(work, nullptr);
        ProcessorKernelCall call;
        call.samplers = {ProcessorSampler(pixels.data(), rect, valid, extent, false),
                         ProcessorSampler(others.data(), rect, rect, extent, false),
                         ProcessorSampler(pixels.data(), rect, rect.adjusted(5, 0, 0, 0), extent, false)};
        call.values = routine.values;
        call.rect = drawn;
        std::vector<float> whole(size_t(drawn.width()) * size_t(drawn.height()) * 4, -1.0f);
        call.out = whole.data();
        work(call);
        for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
            for (int x = drawn.left(); x <= drawn.right(); ++x) {
                float alone[4] = {-1, -1, -1, -1};
                call.rect = QRect(x, y, 1, 1);
                call.out = alone;
                work(call);
                const float *inWhole = whole.data() + (qsizetype(y - drawn.top()) * drawn.width() + (x - drawn.left())) * 4;
                for (int channel = 0; channel < 4; ++channel)
                    ASSERT_NEAR(inWhole[channel], alone[channel], 1e-6f) << "at " << x << ", " << y << " channel " << channel;
            }
        }
    }
}
