// Frames per second of the canvas at 3840 x 2160: a perspective layer set up as the canvas sets
// it (reference height, field of view 60 degrees) holding twenty image layers tilted about x and
// y at several depths, each holding its picture as its contents as a holder on the canvas does.
// Each shows an effect result at its shown size: a 1280 x 960 photo with a
// soft shadow margin, so with alpha. Frames go into a premultiplied ARGB32 image; the last frame
// is written to screenshots/PerspectiveCanvas.png under the working folder when that folder
// exists. "first_frame_ms" is the wall-clock time of the first frame of the first scene each
// benchmark draws, its pictures not yet prepared for the canvas, before the timed ones.
#include "library/views/VX3DLayer.h"

#include "platform/animation/Layer.h"
#include "platform/animation/LayerRenderer.h"
#include "platform/animation/ShadowBlur.h"
#include "platform/animation/Transaction.h"

#include "ProcessorTime.h"
#include "ShadowedPhoto.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <memory>
#include <vector>

using benchtime::processSeconds;
using platform::animation::Layer;
using platform::animation::Transaction;
using platform::animation::Transform3D;

namespace {

constexpr int canvasWidth = 3840, canvasHeight = 2160;

// A photo with a soft shadow around it, as the shadow effect leaves it.
QImage effectResult(int seed)
{
    QImage result = benchphoto::shadowedPhoto(seed);
    QPainter painter(&result);
    painter.setPen(QPen(Qt::white, 12));
    painter.drawEllipse(benchphoto::photoRect().adjusted(250, 180, -250, -180));
    return result;
}

std::shared_ptr<VX3DLayer> canvas()
{
    Transaction::begin();
    Transaction::setDisableActions(true);
    auto scene = std::make_shared<VX3DLayer>();
    scene->setUseHeight(true);
    scene->setFov(60);
    scene->setBounds({0, 0, canvasWidth, canvasHeight});
    scene->setPosition({canvasWidth / 2.0, canvasHeight / 2.0});
    scene->setBackgroundColor(Qt::white);
    const double depths[] = {-900, -400, 0, 250};
    for (int i = 0; i < 20; ++i) {
        auto holder = std::make_shared<Layer>();
        // Made once: the soft shadow takes longer than the frames.
        static std::vector<QImage> images;
        if (images.size() <= std::size_t(i))
            images.push_back(effectResult(i));
        const QImage &image = images[i];
        holder->setBounds(QRectF(QPointF(0, 0), QSizeF(image.size())));
        holder->setContents(image);
        holder->setPosition({canvasWidth * (0.12 + 0.19 * (i % 5)), canvasHeight * (0.15 + 0.23 * (i / 5))});
        holder->setZPosition(depths[i % 4]);
        holder->setTransform(Transform3D::rotation(0.45 - 0.045 * i, 0, 1, 0).rotated(0.3 - 0.03 * i, 1, 0, 0));
        scene->addSublayer(holder);
    }
    Transaction::commit();
    return scene;
}

// firstFrameMs keeps the first frame of the first scene the benchmark draws: the benchmark
// library calls this several times, and later calls find their pictures prepared already.
void renderFrames(benchmark::State &state, double &firstFrameMs)
{
    const auto scene = canvas();
    QImage frame(canvasWidth, canvasHeight, QImage::Format_ARGB32_Premultiplied);
    // The first frame, drawn before any other: what it prepares once is not in the later ones.
    QElapsedTimer first;
    first.start();
    {
        QPainter painter(&frame);
        platform::animation::LayerRenderer::render(*scene, painter);
    }
    if (firstFrameMs < 0)
        firstFrameMs = double(first.nsecsElapsed()) / 1e6;
    // The work of all threads together, which on a busy machine says more than the wall clock.
    const double cpuBefore = processSeconds();
    for (auto _ : state) {
        QPainter painter(&frame);
        platform::animation::LayerRenderer::render(*scene, painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["cpu_ms_per_frame"] = (processSeconds() - cpuBefore) * 1000 / double(state.iterations());
    if (QDir(QStringLiteral("screenshots")).exists())
        frame.save(QStringLiteral("screenshots/PerspectiveCanvas.png"));
}

void BM_TwentyTiltedImageLayersAt4K(benchmark::State &state)
{
    static double firstFrameMs = -1;
    renderFrames(state, firstFrameMs);
}

// The same on one thread: the cost of a frame apart from how busy the machine is.
void BM_TwentyTiltedImageLayersAt4KOnOneThread(benchmark::State &state)
{
    QThreadPool &pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    static double firstFrameMs = -1;
    renderFrames(state, firstFrameMs);
    pool.setMaxThreadCount(threads);
}

}  // namespace

BENCHMARK(BM_TwentyTiltedImageLayersAt4K)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwentyTiltedImageLayersAt4KOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
