// A kernel routine's reads of an image along rows, as the processor path reads it: a point at a
// time (/0) against a run of points at a time (/1), in one thread, over a 2000 x 1000 region.
// The cases are those of an export: a decoded 8-bit photo read flipped into working space (on
// texel centres), the same photo turned, and float pixels turned or moved by whole pixels.
#include "platform/imaging/ProcessorKernel.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QTransform>

#include <vector>

using namespace platform::imaging;

namespace {

constexpr int width = 2000;
constexpr int height = 1000;

QImage photo()
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(x * 255 / width, y * 255 / height, (x ^ y) & 255, 255);
    }
    return picture;
}

const QTransform turned = QTransform::fromTranslate(width / 2.0, height / 2.0).rotate(7).translate(-width / 2.0, -height / 2.0);

void readRows(benchmark::State &state, const ProcessorSampler &sampler)
{
    std::vector<float> row(size_t(width) * 4);
    for (auto _ : state) {
        for (int y = 0; y < height; ++y) {
            const float centreY = float(y) + 0.5f;
            if (state.range(0) == 1) {
                sampler.sampleRun(0.5f, centreY, 1.0f, 0.0f, width, row.data());
            } else {
                for (int x = 0; x < width; ++x) {
                    const QVector4D c = sampler.sample(float(x) + 0.5f, centreY);
                    row[size_t(x) * 4] = c.x();
                    row[size_t(x) * 4 + 1] = c.y();
                    row[size_t(x) * 4 + 2] = c.z();
                    row[size_t(x) * 4 + 3] = c.w();
                }
            }
            benchmark::DoNotOptimize(row.data());
        }
    }
    state.counters["ns_per_point"] = benchmark::Counter(double(width) * height, benchmark::Counter::kIsIterationInvariantRate
                                                                                  | benchmark::Counter::kInvert);
}

void photoFlipped(benchmark::State &state)
{
    const QImage picture = photo();
    ProcessorSampler sampler(picture, picture.rect(), QRectF(picture.rect()), false);
    sampler.readThrough(QTransform(1, 0, 0, -1, 0, height), ProcessorSampler::Edges::Transparent, QRectF(picture.rect()));
    readRows(state, sampler);
}

void photoTurned(benchmark::State &state)
{
    const QImage picture = photo();
    ProcessorSampler sampler(picture, picture.rect(), QRectF(picture.rect()), false);
    sampler.readThrough(turned, ProcessorSampler::Edges::Transparent, QRectF(picture.rect()));
    readRows(state, sampler);
}

void readFloats(benchmark::State &state, const QTransform &map)
{
    const QRect rect(0, 0, width, height);
    std::vector<float> pixels(size_t(width) * height * 4);
    for (size_t at = 0; at < pixels.size(); ++at)
        pixels[at] = float(at % 251) / 251.0f;
    ProcessorSampler sampler(pixels.data(), rect, rect, QRectF(rect), false);
    sampler.readThrough(map, ProcessorSampler::Edges::Clamped, QRectF(rect));
    readRows(state, sampler);
}

void floatsTurned(benchmark::State &state)
{
    readFloats(state, turned);
}

void floatsMovedByWholePixels(benchmark::State &state)
{
    readFloats(state, QTransform::fromTranslate(-17, 9));
}

}  // namespace

BENCHMARK(photoFlipped)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(photoTurned)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(floatsTurned)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(floatsMovedByWholePixels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
