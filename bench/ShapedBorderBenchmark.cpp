// The shaped-border filter's speed goals: a 70-pixel border around an oval cut from a
// 24-megapixel picture, and a 1024-pixel preview re-rendered while a slider moves the texture scale.
#include "library/effects/LibraryFilters.h"
#include "library/frames/VXShapedBorderFilter.h"

#include "platform/imaging/Context.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

using platform::imaging::Image;

namespace {

void startApplication()
{
    static int argc = 1;
    static char name[] = "ShapedBorderBenchmark";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    registerLibraryFilters();
}

// A gradient oval on transparency, the shape the border follows.
Image ovalOf(int width, int height)
{
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(40, 90, 160));
    gradient.setColorAt(1, QColor(240, 170, 110));
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(width * 0.05, height * 0.05, width * 0.9, height * 0.9));
    painter.end();
    return Image::fromBitmap(bitmap);
}

std::unique_ptr<VXShapedBorderFilter> borderFor(const Image &shape, double borderPixels)
{
    auto filter = std::make_unique<VXShapedBorderFilter>();
    const double width = shape.extent().width();
    filter->setValue(QStringLiteral("canvasProportion"), width);
    filter->setValue(QStringLiteral("inputWidth"), borderPixels / width);
    filter->setValue(QStringLiteral("inputShadowWidth"), 0.01);
    filter->setValue(QStringLiteral("inputTextureName"), QStringLiteral("QVX-T#010#Wood-Light-Knots"));
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(shape));
    return filter;
}

void border70Around24Megapixels(benchmark::State &state)
{
    startApplication();
    const Image shape = ovalOf(6000, 4000);
    for (auto _ : state) {
        const auto filter = borderFor(shape, 70);
        const Image output = filter->outputImage();
        benchmark::DoNotOptimize(platform::imaging::Context().render(output, output.extent()));
    }
}

void preview1024WhileTheTextureScaleMoves(benchmark::State &state)
{
    startApplication();
    const auto filter = borderFor(ovalOf(1024, 683), 20);
    const Image first = filter->outputImage();
    platform::imaging::Context().render(first, first.extent());
    double scale = 1;
    for (auto _ : state) {
        scale = scale > 1.5 ? 0.5 : scale + 0.1;
        filter->setValue(QStringLiteral("inputTextureScale"), scale);
        const Image output = filter->outputImage();
        benchmark::DoNotOptimize(platform::imaging::Context().render(output, output.extent()));
    }
}

}  // namespace

BENCHMARK(border70Around24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(preview1024WhileTheTextureScaleMoves)->Unit(benchmark::kMillisecond)->UseRealTime();
