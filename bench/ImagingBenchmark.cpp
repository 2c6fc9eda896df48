// The image engine on the three workloads its speed goals name. bench/compare_imagemagick.sh
// runs the same work with ImageMagick and prints the ratios.
#include "platform/gpu/Device.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageFile.h"
#include "platform/imaging/JpegBandStream.h"
#include "platform/imaging/Renderer.h"

#include "ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using namespace platform::imaging;

namespace {

// A photo-like opaque bitmap: smooth gradients with some detail, never a flat colour.
QImage pictureOf(int width, int height, int seed)
{
    QImage bitmap(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        QRgb *line = reinterpret_cast<QRgb *>(bitmap.scanLine(row));
        for (int column = 0; column < width; ++column)
            line[column] = qRgb((column * 255 / width + seed * 37) & 255, (row * 255 / height) & 255,
                                ((column ^ row) + seed * 11) & 255);
    }
    return bitmap;
}

// A translucent layer: a picture with an alpha ramp.
QImage layerOf(int width, int height, int seed)
{
    QImage bitmap = pictureOf(width, height, seed).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient fade(0, 0, width, 0);
    fade.setColorAt(0, QColor(0, 0, 0, 255));
    fade.setColorAt(1, QColor(0, 0, 0, 60));
    painter.fillRect(bitmap.rect(), fade);
    return bitmap;
}

constexpr int photoWidth = 6000, photoHeight = 4000;   // 24 megapixels
constexpr int canvasWidth = 3840, canvasHeight = 2160; // 4K

// The input through the filter with one more value, as the path chosen (processor or not) builds it.
Image filtered(const char *name, const Image &input, const QString &key, double value)
{
    auto filter = Filter::make(QString::fromLatin1(name));
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    filter->setValue(key, value);
    return filter->outputImage();
}

// Renders the recipe the path of argument 0 (the device) or 1 (the processor path) builds, with
// the same path in use as it renders.
void renderOnEitherPath(benchmark::State &state, const std::function<Image()> &recipe)
{
    qputenv("QUORVANTA_PROCESSOR_PATH", state.range(0) ? "1" : "0");
    const Image image = recipe();
    state.SetLabel(state.range(0) ? "processor" : "device");
    for (auto _ : state)
        benchmark::DoNotOptimize(Context().render(image, image.extent()));
    qunsetenv("QUORVANTA_PROCESSOR_PATH");
}

void gaussianBlur24Megapixels(benchmark::State &state)
{
    const Image photo = Image::fromBitmap(pictureOf(photoWidth, photoHeight, 1));
    renderOnEitherPath(state, [&] {
        return filtered("CIGaussianBlur", photo, QStringLiteral("inputRadius"), 10.0).cropped(photo.extent());
    });
}

// A narrow blur of the photo brightened, as a holder's chain makes one: on the processor path the
// processor works out the whole recipe, with no device pass.
void narrowBlurOfBrightened24Megapixels(benchmark::State &state)
{
    const Image photo = Image::fromBitmap(pictureOf(photoWidth, photoHeight, 3));
    renderOnEitherPath(state, [&] {
        const Image brightened = filtered("CIExposureAdjust", photo, QStringLiteral("inputEV"), 0.5);
        return filtered("CIGaussianBlur", brightened, QStringLiteral("inputRadius"), 3.0).cropped(photo.extent());
    });
}

// A holder's chain as the export draws it at 4000 x 2667: the photo scaled to that size, its
// colours changed under a narrow blur, laid with a margin over a wide blur of itself. Besides the
// time, the largest resident memory the render adds to what the process held before it
// ("added_mb"), the device's textures included.
void holderChainAt4000(benchmark::State &state)
{
    qputenv("QUORVANTA_PROCESSOR_PATH", state.range(0) ? "1" : "0");
    const Image photo = Image::fromBitmap(pictureOf(photoWidth, photoHeight, 6));
    const Image drawn = photo.transformed(QTransform::fromScale(4000.0 / photoWidth, 2667.0 / photoHeight));
    const Image sharp = filtered("CIGaussianBlur", filtered("CIExposureAdjust", drawn, QStringLiteral("inputEV"), 0.3),
                                 QStringLiteral("inputRadius"), 1.5);
    const QRectF area(0, 0, 4000, 2667);
    const Image soft = filtered("CIGaussianBlur", sharp, QStringLiteral("inputRadius"), 12.0).cropped(area);
    const Image holder = sharp.cropped(area.adjusted(200, 200, -200, -200)).composited(soft);
    state.SetLabel(state.range(0) ? "processor" : "device");
    double added = 0;
    for (auto _ : state) {
        const double before = benchmemory::residentMegabytes();
        benchmemory::resetPeakResident();
        benchmark::DoNotOptimize(Context().render(holder, area));
        added = std::max(added, benchmemory::residentMegabytes("VmHWM:") - before);
    }
    state.counters["added_mb"] = added;
    qunsetenv("QUORVANTA_PROCESSOR_PATH");
}

void affineWarp24Megapixels(benchmark::State &state)
{
    const Image photo = Image::fromBitmap(pictureOf(photoWidth, photoHeight, 2));
    QTransform warp;
    warp.translate(photoWidth / 2.0, photoHeight / 2.0).rotate(7).scale(1.1, 0.95).translate(-photoWidth / 2.0, -photoHeight / 2.0);
    const Image warped = photo.transformed(warp).cropped(photo.extent());
    for (auto _ : state)
        benchmark::DoNotOptimize(Context().render(warped, warped.extent()));
}

void twentyLayersOn4K(benchmark::State &state)
{
    // One layer picture placed twenty times, as in the comparison with ImageMagick.
    Image canvas = Image::fromBitmap(pictureOf(canvasWidth, canvasHeight, 3));
    const Image picture = Image::fromBitmap(layerOf(1600, 1200, 4));
    for (int layer = 0; layer < 20; ++layer)
        canvas = picture.transformed(QTransform::fromTranslate(layer * 110, layer * 45)).composited(canvas);
    const QRectF area(0, 0, canvasWidth, canvasHeight);
    for (auto _ : state)
        benchmark::DoNotOptimize(Context().render(canvas, area));
}

// The 24-megapixel photo as a JPEG file, written once.
QString photoFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString written = folder.filePath(QStringLiteral("photo.jpg"));
        QImageWriter writer(written, "jpeg");
        writer.setQuality(90);
        writer.write(pictureOf(photoWidth, photoHeight, 5));
        return written;
    }();
    return path;
}

// Decoded whole on this thread, then uploaded as one texture.
void decodeThenUpload24Megapixels(benchmark::State &state)
{
    const QString path = photoFile();
    platform::gpu::Device::shared()->makeCurrent();
    Renderer renderer;
    for (auto _ : state) {
        const QImage bitmap = ImageFile::decode(path, ImageFile::Orientation::Keep);
        benchmark::DoNotOptimize(renderer.upload(bitmap, bitmap.rect()));
        glFinish();
    }
}

// Bands decoded on a producer thread and uploaded as they arrive.
void bandedDecodeUpload24Megapixels(benchmark::State &state)
{
    const QString path = photoFile();
    platform::gpu::Device::shared()->makeCurrent();
    Renderer renderer;
    for (auto _ : state) {
        JpegBandStream bands(path);
        benchmark::DoNotOptimize(renderer.upload(bands));
        glFinish();
    }
}

// The path JPEG files took before: Qt's reader.
void qtReaderDecode24Megapixels(benchmark::State &state)
{
    const QString path = photoFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(QImageReader(path).read());
}

void wholeDecode24Megapixels(benchmark::State &state)
{
    const QString path = photoFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageFile::decode(path, ImageFile::Orientation::Keep));
}

// Drawn at a quarter of its sides (1500 by 1000): decoded at libjpeg's 2/8 scale.
void quarterScaledDecode24Megapixels(benchmark::State &state)
{
    const QString path = photoFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageFile::decode(path, ImageFile::Orientation::Keep, QSize(photoWidth / 4, photoHeight / 4)));
}

// Twenty layers almost on top of one another over 4K, where they go onto the canvas in one
// pass; with every intermediate held elsewhere too (argument 1) each layer takes a pass of its own.
void twentyStackedLayersOn4K(benchmark::State &state)
{
    Image canvas = Image::fromBitmap(pictureOf(canvasWidth, canvasHeight, 5));
    const Image picture = Image::fromBitmap(layerOf(2000, 1800, 6));
    std::vector<Image> intermediates;
    for (int layer = 0; layer < 20; ++layer) {
        canvas = picture.transformed(QTransform::fromTranslate(layer * 4, layer * 2)).composited(canvas);
        if (state.range(0))
            intermediates.push_back(canvas);
    }
    const QRectF area(0, 0, canvasWidth, canvasHeight);
    for (auto _ : state)
        benchmark::DoNotOptimize(Context().render(canvas, area));
}

}  // namespace

BENCHMARK(qtReaderDecode24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(wholeDecode24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(quarterScaledDecode24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(decodeThenUpload24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(bandedDecodeUpload24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(gaussianBlur24Megapixels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(narrowBlurOfBrightened24Megapixels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(holderChainAt4000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(affineWarp24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(twentyLayersOn4K)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(twentyStackedLayersOn4K)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
