// The inpainting and blur-composition filters' speed goals: a full-quality fill of a 5 % hole in
// a 24-megapixel picture (radius 20), and both filters at a 1024-pixel preview re-rendered while
// a slider moves.
#include "library/compositing/VXBlurCompositionFilter.h"
#include "library/effects/LibraryFilters.h"
#include "library/filters/VXInpaintingFilter.h"

#include "platform/imaging/Context.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QVector4D>

#include <cmath>

using platform::imaging::Image;

namespace {

// Safe to repeat, as each benchmark function calls it and the library may run such a function
// several times: the statics are built on the first call only. QGuiApplication keeps references to
// argc and argv, so these must live as long as the application does.
void startApplication()
{
    static int argc = 1;
    static char name[] = "PhotoFilterBenchmark";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    registerLibraryFilters();
}

// A picture with detail everywhere, so the fill has something to grow from.
Image pictureOf(int width, int height)
{
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&bitmap);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(40, 90, 160));
    gradient.setColorAt(1, QColor(240, 170, 110));
    painter.fillRect(bitmap.rect(), gradient);
    // The pen scales with the picture, 15 pixels at a width of 6000 and 2 at 1024; the lower bound
    // of 1 keeps narrow pictures from getting a width of 0.
    painter.setPen(QPen(QColor(30, 120, 60), std::max(1, width / 400)));
    for (int line = 0; line < 40; ++line)
        painter.drawLine(0, line * height / 40, width, height - line * height / 40);
    painter.end();
    return Image::fromBitmap(bitmap);
}

// A white oval covering 5 % of the picture on black: the hole to fill.
Image holeOf(int width, int height)
{
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::black);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    // An ellipse of area 0.05 * w * h with the picture's proportions.
    const double scale = std::sqrt(0.05 * 4 / M_PI);
    // For 6000 x 4000 the scale is about 0.2523, giving an oval of 1514 x 1009 pixels, or 1.2 of
    // the 24 megapixels. Starting at 0.4 of each side it ends near 0.65, so none of it is cut off.
    const QSizeF size(width * scale, height * scale);
    painter.drawEllipse(QRectF(QPointF(width * 0.4, height * 0.4), size));
    painter.end();
    return Image::fromBitmap(bitmap);
}

std::unique_ptr<VXInpaintingFilter> fillFor(int width, int height, bool preview)
{
    auto filter = std::make_unique<VXInpaintingFilter>();
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(pictureOf(width, height)));
    filter->setValue(VXInpaintingFilter::maskKey, QVariant::fromValue(holeOf(width, height)));
    filter->setValue(QStringLiteral("inputRadius"), 20.0);
    filter->setValue(VXInpaintingFilter::previewQualityKey, preview);
    return filter;
}

// A new Context is made for each call, so its construction counts in every timed iteration.
void render(const Image &output)
{
    benchmark::DoNotOptimize(platform::imaging::Context().render(output, output.extent()));
}

void inpaint24MegapixelsFullQuality(benchmark::State &state)
{
    startApplication();
    const auto filter = fillFor(6000, 4000, false);
    for (auto _ : state)
        render(filter->outputImage());
}

void inpaintPreview1024WhileTheRadiusMoves(benchmark::State &state)
{
    startApplication();
    const auto filter = fillFor(1024, 683, true);
    // Rendered once untimed, so that first-use work stays out of the loop.
    render(filter->outputImage());
    double radius = 10;
    for (auto _ : state) {
        // Runs 12, 14 and so on to 32, then back to 10. The radius differs from the previous one
        // in every iteration, so no frame can simply repeat the last result.
        radius = radius > 30 ? 10 : radius + 2;
        filter->setValue(QStringLiteral("inputRadius"), radius);
        render(filter->outputImage());
    }
}

void blurCompositionPreview1024WhileTheRadiusMoves(benchmark::State &state)
{
    startApplication();
    VXBlurCompositionFilter filter;
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(holeOf(1024, 683)));
    filter.setValue(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(pictureOf(1024, 683)));
    filter.setValue(VXBlurCompositionFilter::marginKey, QVariant::fromValue(QVector4D(100, 100, 100, 100)));
    render(filter.outputImage());
    double radius = 5;
    for (auto _ : state) {
        // Steps by 1 up to 21, then restarts at 5.
        radius = radius > 20 ? 5 : radius + 1;
        filter.setValue(QStringLiteral("inputRadius"), radius);
        render(filter.outputImage());
    }
}

}  // namespace

// Fixed at two iterations with no render beforehand, so first-use costs are part of this time.
BENCHMARK(inpaint24MegapixelsFullQuality)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(inpaintPreview1024WhileTheRadiusMoves)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(blurCompositionPreview1024WhileTheRadiusMoves)->Unit(benchmark::kMillisecond)->UseRealTime();
