// The icon grid with 5,000 thumbnails in one section (icon width 200, a 1920 x 1080 window), each
// read from a JPEG file: its header and its pixels (at the cell's size) read on worker threads.
// Measures adding them all on the main thread ("addAllOnMainThreadMs") and until every item has
// its size from its header ("allSizesKnownMs"), a full layout without animation (goal: 100 ms), one scroll
// step painted (goal: 16 ms, 60 frames a second), and after scrolling from the top to the bottom
// how many items are shown and how many hold decoded pixels (goal: only rows near the visible
// area). The counters "shown" and "holdingPixels" give those figures.
#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridViewController.h"
#include "library/browsers/VXViewClasses.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ScrollView.h"

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace {

constexpr int itemCount = 5000;
constexpr int distinctFiles = 24;

QApplication &application()
{
    return benchapplication::offscreenApplication("IconGridBenchmark");
}

// One grid filled once and kept for every benchmark.
struct Fixture {
    QApplication &app = application();
    QTemporaryDir folder;
    QWidget window;
    std::unique_ptr<VXGridViewController> grid;
    QList<VXGridItem *> items;
    double addMilliseconds = 0;
    double sizesKnownMilliseconds = 0;

    Fixture()
    {
        platform::controls::registerContainerClasses();
        registerFoundationViewClasses();
        QStringList paths;
        for (int i = 0; i < distinctFiles; ++i) {
            QImage photo(1600, 1200, QImage::Format_RGB32);
            QPainter painter(&photo);
            QLinearGradient gradient(0, 0, 1600, 1200);
            gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 200, 230));
            gradient.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 180, 120));
            painter.fillRect(photo.rect(), gradient);
            painter.end();
            paths.append(folder.filePath(QStringLiteral("photo%1.jpg").arg(i)));
            photo.save(paths.last(), "JPEG", 85);
        }
        window.resize(1920, 1080);
        grid = std::make_unique<VXGridViewController>();
        grid->view();
        grid->setGridParentView(&window);
        grid->setIconWidth(200);
        window.show();
        const int section = grid->addSectionWithSettings(VXGridItem::titleBand | VXGridItem::titleAlways);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < itemCount; ++i) {
            auto *item = new VXGridItem(VXGridItem::titleBand | VXGridItem::titleAlways);
            item->setImageFile(paths[i % distinctFiles], QSize(200, 200));
            item->setContext(i);
            item->setSortTag(i);
            item->setTitle(QStringLiteral("Photo %1").arg(i));
            grid->addGridItem(item, section, true);
            items.append(item);
        }
        addMilliseconds = double(timer.nsecsElapsed()) / 1e6;
        grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
        while (!allSizesKnown())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        sizesKnownMilliseconds = double(timer.nsecsElapsed()) / 1e6;
        settle();
    }

    bool allSizesKnown() const
    {
        return std::all_of(items.begin(), items.end(), [](const VXGridItem *item) { return !item->imageFileSize().isEmpty(); });
    }

    // Until the workers are idle and what they sent back has been taken in; taking it in may hand
    // them more work (pixels of items whose header arrived).
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QApplication::processEvents();
        }
    }

    int holdingPixels() const
    {
        int holding = 0;
        for (const VXGridItem *item : items)
            holding += item->image().isNull() ? 0 : 1;
        return holding;
    }
};

// Kept until the process ends: its widgets must not outlive the application object at exit.
Fixture &fixture()
{
    static Fixture *shared = new Fixture;
    return *shared;
}

void BM_FullLayout(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        f.grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    state.counters["addAllOnMainThreadMs"] = f.addMilliseconds;
    state.counters["allSizesKnownMs"] = f.sizesKnownMilliseconds;
}
BENCHMARK(BM_FullLayout)->Unit(benchmark::kMillisecond);

// One step of 60 points, the window painted as it would be on screen.
void BM_ScrollStep(benchmark::State &state)
{
    Fixture &f = fixture();
    QImage frame(f.window.size(), QImage::Format_ARGB32_Premultiplied);
    auto *clip = f.grid->scrollView()->contentView();
    const double bottom = f.grid->container()->height() - clip->height();
    double y = 0;
    for (auto _ : state) {
        y = y + 60 > bottom ? 0 : y + 60;
        clip->setBoundsOrigin(QPointF(0, y));
        QPainter painter(&frame);
        f.window.render(&painter);
    }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

// Scrolls from the top to the bottom a screen at a time, decoding as it goes, then counts.
void BM_ScrollTopToBottom(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        for (double p = 0; p <= 1.0001; p += 0.02) {
            f.grid->setScrollPosition(p);
            QApplication::processEvents();
        }
        f.settle();
    }
    state.counters["shown"] = f.grid->itemsInSight();
    state.counters["holdingPixels"] = f.holdingPixels();
    state.counters["items"] = itemCount;
}
BENCHMARK(BM_ScrollTopToBottom)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
