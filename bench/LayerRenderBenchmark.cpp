// Frames per second of the layer renderer for a canvas of 1920 x 1080 holding ten image layers
// tilted in perspective, as the canvas shows its holders (field of view 60 degrees).
#include "platform/animation/Layer.h"
#include "platform/animation/LayerRenderer.h"
#include "platform/animation/Transaction.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <memory>
#include <numbers>

using namespace platform::animation;

namespace {

constexpr int canvasWidth = 1920, canvasHeight = 1080;

QImage photo(QSize size, int seed)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 180, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, 8));
    painter.drawEllipse(QRectF(size.width() * 0.2, size.height() * 0.2, size.width() * 0.6, size.height() * 0.6));
    return image;
}

// The canvas: a perspective layer as wide as the picture, ten tilted image layers in it.
std::shared_ptr<Layer> canvas(QSizeF layerSize, QSize imageSize)
{
    auto root = std::make_shared<Layer>();
    root->setBounds({0, 0, canvasWidth, canvasHeight});
    root->setPosition({canvasWidth / 2.0, canvasHeight / 2.0});
    root->setBackgroundColor(Qt::white);
    Transform3D perspective;
    const double depthFactor = 1 / std::tan(30 * std::numbers::pi / 180);
    perspective.m34 = -1 / (canvasHeight * 0.5 * depthFactor);
    root->setSublayerTransform(perspective);
    for (int i = 0; i < 10; ++i) {
        auto layer = std::make_shared<Layer>();
        root->addSublayer(layer);
        layer->setBounds(QRectF(QPointF(0, 0), layerSize));
        layer->setPosition({canvasWidth * (0.2 + 0.06 * i), canvasHeight * (0.3 + 0.04 * i)});
        layer->setZPosition(canvasWidth * 0.02 * (i % 3));
        layer->setTransform(Transform3D::rotation(0.35 - 0.07 * i, 0, 1, 0).rotated(0.2 - 0.04 * i, 1, 0, 0));
        layer->setContents(photo(imageSize, i));
    }
    return root;
}

void renderFrames(benchmark::State &state, QSizeF layerSize, QSize imageSize)
{
    Transaction::begin();
    Transaction::setDisableActions(true);
    const auto root = canvas(layerSize, imageSize);
    Transaction::commit();
    QImage frame(canvasWidth, canvasHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        LayerRenderer::render(*root, painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Holders of about a third of the canvas, previews at their shown size.
void BM_TenHolderLayersInPerspective(benchmark::State &state)
{
    renderFrames(state, {640, 480}, {640, 480});
}

// The worst case: every layer as large as the canvas, with full-size pictures.
void BM_TenCanvasSizedLayersInPerspective(benchmark::State &state)
{
    renderFrames(state, {canvasWidth, canvasHeight}, {canvasWidth, canvasHeight});
}

}  // namespace

BENCHMARK(BM_TenHolderLayersInPerspective)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TenCanvasSizedLayersInPerspective)->Unit(benchmark::kMillisecond)->UseRealTime();
