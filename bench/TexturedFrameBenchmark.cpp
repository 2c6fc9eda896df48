// The textured-frame filter's speed goals: a frame of three shades around a 24-megapixel photo,
// written to a file; and a 1024-pixel preview, once with warm caches and once right after a
// material change.
#include "library/effects/LibraryFilters.h"
#include "library/foundation/VXImageWriter.h"
#include "library/frames/VXFrameCatalog.h"
#include "library/frames/VXTexturedFrameFilter.h"

#include "platform/imaging/Context.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

using platform::imaging::Image;

namespace {

// Each benchmark calls this before it builds an image or a filter. The application is made on the
// first call and shared afterwards, while the filter registration runs again on every call.
QGuiApplication &application()
{
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // static like the application itself.
    static int argc = 1;
    static char name[] = "TexturedFrameBenchmark";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    registerLibraryFilters();
    return app;
}

// A photo-like opaque bitmap: smooth gradients with some detail.
Image photoOf(int width, int height)
{
    QImage bitmap(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        QRgb *line = reinterpret_cast<QRgb *>(bitmap.scanLine(row));
        // Red and green climb from 0 to 254 across the width and down the height; at column 5999
        // of 6000, 5999 * 255 / 6000 gives 254. Blue is the exclusive or of the coordinates, which
        // changes from pixel to pixel and supplies the detail.
        for (int column = 0; column < width; ++column)
            line[column] = qRgb(column * 255 / width, row * 255 / height, (column ^ row) & 255);
    }
    return Image::fromBitmap(bitmap);
}

// The light wood: a sectioned texture under three shades, two of which join.
const QString material = QStringLiteral("FRM-F#010#Wood-Light");

// Sets every input before returning, so the caller owns a filter that can be asked for its output
// at once.
std::unique_ptr<VXTexturedFrameFilter> frameFor(const Image &photo)
{
    auto filter = std::make_unique<VXTexturedFrameFilter>();
    filter->setUpdateDelay(-1);
    filter->setValue(QStringLiteral("inputFrameName"), material);
    filter->setValue(QStringLiteral("canvasProportion"), photo.extent().width());
    filter->setValue(QStringLiteral("inputWidth"), 0.06);
    filter->setValue(QStringLiteral("inputShadowWidth"), 0.01);
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(photo));
    return filter;
}

// The photo and the folder are made outside the timed loop. A new filter is made in each pass, so
// its setup counts along with the rendering and the JPEG writing, and every pass writes to the
// same path.
void threeShadesAround24MegapixelsWritten(benchmark::State &state)
{
    application();
    const Image photo = photoOf(6000, 4000);
    QTemporaryDir folder;
    for (auto _ : state) {
        const auto filter = frameFor(photo);
        const Image output = filter->outputImage();
        benchmark::DoNotOptimize(VXImageWriter::saveCIImage(output, folder.filePath(QStringLiteral("framed.jpg"))));
    }
}

void preview1024WithWarmCaches(benchmark::State &state)
{
    application();
    const auto filter = frameFor(photoOf(1024, 683));
    const Image first = filter->outputImage();
    // This untimed render does the first-time work, so the loop below measures only repeats with
    // the same filter and photo.
    platform::imaging::Context().render(first, first.extent());
    for (auto _ : state) {
        const Image output = filter->outputImage();
        benchmark::DoNotOptimize(platform::imaging::Context().render(output, output.extent()));
    }
}

void preview1024AfterAMaterialChange(benchmark::State &state)
{
    application();
    const auto filter = frameFor(photoOf(1024, 683));
    const Image first = filter->outputImage();
    platform::imaging::Context().render(first, first.extent());
    for (auto _ : state) {
        // Called inside the timed loop, so each pass pays for the change itself and for whatever
        // must be rebuilt after it.
        filter->frameShadeDidChange();
        const Image output = filter->outputImage();
        benchmark::DoNotOptimize(platform::imaging::Context().render(output, output.extent()));
    }
}

}  // namespace

// Real time is measured because processor time of the main thread alone would miss work done on
// other threads. The count is fixed at three passes here, while the previews let the library
// choose theirs.
BENCHMARK(threeShadesAround24MegapixelsWritten)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(preview1024WithWarmCaches)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(preview1024AfterAMaterialChange)->Unit(benchmark::kMillisecond)->UseRealTime();
