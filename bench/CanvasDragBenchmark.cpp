// The canvas as the person uses it, through the real holder and canvas views.
//
// Drag: a 3840 x 2160 canvas holding twenty photo holders placed in 3D, each showing an effect
// result (a 1280 x 960 photo with a white frame and a soft shadow margin). One frame moves one
// holder as a drag does (layout at once) and repaints the canvas: layout and layer rendering.
// The goal is 60 frames a second or more.
//
// Mouse drag: the same canvas, the holder dragged through mouse events sent to the canvas, as
// the person drags it, with every other holder's centre and corners as snap targets.
//
// Opening: a package of a hundred image holders, each naming a 1600 x 1200 JPEG of the package.
// "main_thread_ms" is the time until the description is read and every holder is built and
// placed on the canvas (the pictures are read in the background); the iteration time runs until
// every holder's texture has arrived from its render queue. The goal is under one second.
#include "application/holders/LMCanvasView.h"
#include "application/holders/LMHolderEditingDelegate.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/LibraryFilters.h"
#include "platform/animation/ShadowBlur.h"

#include "GradientPicture.h"
#include "ShadowedPhoto.h"

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using benchphoto::photoHeight;
using benchphoto::photoWidth;
using benchphoto::shadowMargin;

QApplication &application()
{
    QApplication &app = benchapplication::offscreenApplication("CanvasDragBenchmark");
    registerLibraryFilters();
    return app;
}

void settle(int passes = 5)
{
    for (int i = 0; i < passes; ++i)
        QCoreApplication::processEvents();
}

// A framed photo with a soft shadow around it, as the frame and shadow effects leave it.
QImage effectResult(int seed)
{
    QImage result = benchphoto::shadowedPhoto(seed);
    QPainter painter(&result);
    painter.setPen(QPen(Qt::white, 24));
    painter.drawRect(benchphoto::photoRect().adjusted(12, 12, -12, -12));
    return result;
}

void waitForTextures(const std::vector<LMPlaceholderView *> &holders)
{
    for (bool busy = true; busy;) {
        settle();
        busy = false;
        for (LMPlaceholderView *holder : holders)
            if (holder->renderer().isBusy() || holder->isLoadingImage()) {
                holder->waitForRender();
                busy = true;
            }
    }
    settle();
}

// Snaps to the nearest of the other holders' snap points within 0.005 on each axis.
class NearestPointSnapping : public LMHolderEditingDelegate {
public:
    explicit NearestPointSnapping(const std::vector<LMPlaceholderView *> &holders) : m_holders(holders) {}
    LMSnapTarget closestSnap(std::span<const QPointF> points) override
    {
        LMSnapTarget snap;
        double bestX = 0.005;
        double bestY = 0.005;
        for (const LMPlaceholderView *holder : m_holders) {
            for (const QPointF target : holder->snapPoints()) {
                for (std::size_t i = 0; i < points.size(); ++i) {
                    if (std::abs(points[i].x() - target.x()) < bestX) {
                        bestX = std::abs(points[i].x() - target.x());
                        snap.horizontalIndex = i;
                        snap.target.setX(target.x());
                    }
                    if (std::abs(points[i].y() - target.y()) < bestY) {
                        bestY = std::abs(points[i].y() - target.y());
                        snap.verticalIndex = i;
                        snap.target.setY(target.y());
                    }
                }
            }
        }
        return snap;
    }
    void showSnaps(std::span<const QPointF>) override {}
    void doneSnapping() override {}
    void duplicateAt(LMPlaceholderView *, QPointF) override {}
    void copyPlaceholder(LMPlaceholderView *) override {}

private:
    const std::vector<LMPlaceholderView *> &m_holders;
};

// A 4K canvas in a shown window with twenty photo holders placed in 3D, their effect results shown.
struct TwentyHolderCanvas {
    TwentyHolderCanvas()
    {
        window.resize(3840, 2160);
        canvas = new LMCanvasView(&window);
        canvas->setMargin({0, 0});
        canvas->setAspectRatio(16.0 / 9.0);
        window.show();
        settle();
        for (int i = 0; i < 20; ++i) {
            auto *holder = new LMPlaceholderView;
            holder->setUndoEnabled(false);
            holder->setPosition({0.12 + 0.19 * (i % 5), 0.15 + 0.23 * (i / 5)});
            holder->setSize({0.25, 0.3});
            holder->setPositionZ(-0.2 + 0.05 * (i % 4));
            holder->setRotationX(15 - i);
            holder->setRotationY(25 - 2 * i);
            holder->setIndex(i);
            holder->setParent(canvas);
            holder->show();
            holders.push_back(holder);
        }
        canvas->reorderPlaceholder();
        waitForTextures(holders);
        const QRectF extent(double(shadowMargin) / photoWidth, double(shadowMargin) / photoHeight,
                            double(photoWidth + 2 * shadowMargin) / photoWidth,
                            double(photoHeight + 2 * shadowMargin) / photoHeight);
        for (int i = 0; i < 20; ++i) {
            holders[i]->setEffectExtent(extent);
            holders[i]->setTexture(effectResult(i));
        }
        canvas->repaint();
    }

    // The application exists before the window.
    QApplication &app = application();
    QWidget window;
    LMCanvasView *canvas = nullptr;
    std::vector<LMPlaceholderView *> holders;
};

void BM_DragOneOfTwentyHoldersOn4KCanvas(benchmark::State &state)
{
    TwentyHolderCanvas stage;
    LMCanvasView *canvas = stage.canvas;
    const std::vector<LMPlaceholderView *> &holders = stage.holders;

    LMPlaceholderView *dragged = holders[7];
    const QPointF start = dragged->position();
    int step = 0;
    for (auto _ : state) {
        ++step;
        dragged->setPosition(start + QPointF(0.002 * (step % 100), 0.001 * (step % 50)));
        dragged->updateLayout();
        canvas->repaint();
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_OpenPackageOfHundredImageHolders(benchmark::State &state)
{
    application();
    LMPlaceholderView::registerWithFactory();
    QTemporaryDir package;
    const QImage picture = benchpicture::gradientPicture(QSize(1600, 1200), Qt::darkCyan, Qt::darkRed);
    QVariantList placeholders;
    for (int i = 0; i < 100; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        picture.save(package.filePath(name), "JPEG", 85);
        placeholders.append(QVariantMap{{QStringLiteral("image.name"), name},
                                        {QStringLiteral("location.x"), 0.05 + 0.1 * (i % 10)},
                                        {QStringLiteral("location.y"), 0.05 + 0.1 * (i / 10)},
                                        {QStringLiteral("size.width"), 0.09},
                                        {QStringLiteral("size.height"), 0.09},
                                        {QStringLiteral("rotation.y"), double(i % 30)}});
    }
    const QVariantMap description{{QStringLiteral("Placeholders"), placeholders}};

    double mainThreadMs = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(1600, 900);
        auto *canvas = new LMCanvasView(&window);
        window.show();
        LMThemeController theme;
        QElapsedTimer timer;
        timer.start();
        theme.setLoadBundle(package.path());
        theme.loadThemeDescription(description);
        std::vector<LMPlaceholderView *> holders;
        for (const auto &holder : theme.holders())
            if (auto *placed = dynamic_cast<LMPlaceholderView *>(holder.get())) {
                placed->setParent(canvas);
                placed->show();
                holders.push_back(placed);
            }
        canvas->reorderPlaceholder();
        mainThreadMs += double(timer.nsecsElapsed()) / 1e6;
        waitForTextures(holders);
        // The theme owns its holders.
        for (LMPlaceholderView *holder : holders)
            holder->setParent(nullptr);
    }
    state.counters["main_thread_ms"] = mainThreadMs / double(state.iterations());
    LMPlaceholderFactory::setImageHolderMaker({});
}

}  // namespace

void BM_MouseDragWithSnappingOn4KCanvas(benchmark::State &state)
{
    TwentyHolderCanvas stage;
    LMCanvasView *canvas = stage.canvas;
    const std::vector<LMPlaceholderView *> &holders = stage.holders;
    NearestPointSnapping snapping(holders);
    LMPlaceholderView *dragged = holders[7];
    dragged->setEditingDelegate(&snapping);

    const QPoint start(int(3840 * dragged->position().x()), int(2160 * (1 - dragged->position().y())));
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        ++step;
        send(QEvent::MouseMove, start + QPoint(7 * (step % 100), 3 * (step % 50)), Qt::LeftButton);
        canvas->repaint();
    }
    send(QEvent::MouseButtonRelease, start, Qt::NoButton);
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MouseDragWithSnappingOn4KCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DragOneOfTwentyHoldersOn4KCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenPackageOfHundredImageHolders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
