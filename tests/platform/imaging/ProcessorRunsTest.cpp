#include "platform/imaging/BuiltinProcessorRoutines.h"
#include "platform/imaging/ProcessorKernel.h"
#include "platform/imaging/ProcessorShading.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>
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
// last place: read as a run, and as points given one by one.
::testing::AssertionResult runReadsAsEachPoint(const ProcessorSampler &sampler, float x, float y, float dx, float dy,
                                               int count)
{
    std::vector<float> run(size_t(count) * 4, -1.0f), points(size_t(count) * 4, -1.0f), xs, ys;
    for (int i = 0; i < count; ++i) {
        xs.push_back(x + float(i) * dx);
        ys.push_back(y + float(i) * dy);
    }
    sampler.sampleRun(x, y, dx, dy, count, run.data());
    sampler.samplePoints(xs.data(), ys.data(), count, points.data());
    for (int i = 0; i < count; ++i) {
        const QVector4D alone = sampler.sample(xs[size_t(i)], ys[size_t(i)]);
        for (int channel = 0; channel < 4; ++channel) {
            for (const auto &[read, how] : {std::pair(&run, "in the run"), std::pair(&points, "among the points")}) {
                const float value = (*read)[size_t(i) * 4 + size_t(channel)];
                if (!(std::abs(value - alone[channel]) <= 1e-6f))
                    return ::testing::AssertionFailure() << "point " << i << " channel " << channel << ": " << value << " "
                                                         << how << ", " << alone[channel] << " alone";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace processorrunstests

using namespace processorrunstests;

// A run of points read at once gives what each point read alone gives: runs of odd lengths and
// of lengths leaving a few points after the last whole vector, starting and ending beyond the
// image's edges, on texel centres and between them, along a row and slanting, from float pixels
// and from 8-bit pictures, straight, moved, turned or sheared through a map with its edges
// transparent, clamped or repeated, and cropped.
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
    // A sampler read through a map, and cropped where a crop is given.
    const auto through = [&](bool eightBit, bool nearest, const QTransform &map, ProcessorSampler::Edges edges,
                             const std::optional<QRectF> &crop = {}) {
        ProcessorSampler s = eightBit ? ProcessorSampler(picture, pictureValid, extent, nearest)
                                      : ProcessorSampler(pixels.data(), rect, valid, extent, nearest);
        s.readThrough(map, edges, eightBit ? QRectF(pictureValid) : QRectF(valid));
        if (crop)
            s.cropTo(*crop);
        return s;
    };
    using Edges = ProcessorSampler::Edges;
    const QTransform turned = QTransform::fromTranslate(14, 8).rotate(33).translate(-12.3, -6.6);
    const QTransform sheared(0.3, 0.9, -1.4, 0.2, 12.25, 3.1);
    const QTransform flipped(1, 0, 0, -1, 0, picture.height());
    const Sampler samplers[] = {
        {"linear", [&] { return ProcessorSampler(pixels.data(), rect, valid, extent, false); }},
        {"nearest", [&] { return ProcessorSampler(pixels.data(), rect, valid, extent, true); }},
        {"picture", [&] { return ProcessorSampler(picture, pictureValid, extent, false); }},
        {"picture nearest", [&] { return ProcessorSampler(picture, pictureValid, extent, true); }},
        {"clamped through a map",
         [&] { return through(false, false, QTransform(0.9, 0.1, -0.2, 1.1, 3.3, -1.7), Edges::Clamped); }},
        {"repeated through a map", [&] { return through(false, false, QTransform::fromTranslate(-7.25, 2.5), Edges::Repeated); }},
        {"cropped",
         [&] {
             ProcessorSampler s(pixels.data(), rect, valid, extent, false);
             s.cropTo(QRectF(2.5, 4, 20, 9.5));
             return s;
         }},
        {"turned, edges transparent", [&] { return through(false, false, turned, Edges::Transparent); }},
        {"nearest, sheared and clamped", [&] { return through(false, true, sheared, Edges::Clamped); }},
        {"picture flipped as a bitmap is read", [&] { return through(true, false, flipped, Edges::Transparent); }},
        {"picture turned, edges transparent", [&] { return through(true, false, turned, Edges::Transparent); }},
        {"picture sheared and clamped", [&] { return through(true, false, sheared, Edges::Clamped); }},
        {"picture repeated, moved by parts of a texel",
         [&] { return through(true, false, QTransform::fromTranslate(-7.3, 2.61), Edges::Repeated); }},
        {"picture nearest, turned and repeated", [&] { return through(true, true, turned, Edges::Repeated); }},
        {"picture cropped at edges between floats",
         [&] { return through(true, false, flipped, Edges::Transparent, QRectF(2.3, 4.1, 19.7, 9.45)); }},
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
        {2.37f, 7.5f, 1, 0, 3},       // shorter than a vector, off texel centres
        {-1.63f, 11.2f, 1, 0, 9},     // a vector and a point
        {5.5f, 13.5f, 1, 0, 17},      // two vectors and a point
        {-3.1f, 6.9f, 1, 0, 300},     // more than a stretch of points placed at once
        {4.2f, 8.3f, 0.03f, 0.01f, 29}, // small steps within a texel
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
