// The row list with many rows in a scroll view, as a long export or theme list would hold them:
// rows made beforehand; adding all with the first layout and paint, removing all and adding them
// again, a 600-point scroll step, a change of selection, and one frame of the open and close
// animation. The resident memory after scrolling through is reported as a counter.
//
// A scroll step ends when the window has painted the changed part into its backing store, as it
// would reach the screen; the other steps end with a grab of the whole window besides.
//
// Goals for 10,000 rows on the development machine: adding ≤ 0.5 s, removing and adding again
// ≤ 1 s, a scroll step ≤ 4 ms, a selection change ≤ 2 ms, an animation frame ≤ 8 ms, ≤ 400 MB.
#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXListViewController.h"
#include "Tessarine/views/ViewClasses.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/StackView.h"
#include "platform/foundation/Clock.h"

#include "ProcessorTime.h"
#include "ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include <memory>
#include <vector>

using namespace Tessarine;
using platform::controls::ScrollView;
using platform::controls::StackView;

namespace {

using benchmemory::residentMegabytes;

// A window with a scroll view whose document is the list's stack, and rows made beforehand.
struct ListWindow {
    platform::foundation::ManualClock clock{1000};
    QWidget window;
    ScrollView *scroll;
    StackView *stack;
    VXListViewController list;
    std::vector<VXListRowView *> rows;

    explicit ListWindow(int count)
    {
        platform::foundation::Clock::setCurrent(&clock);
        window.resize(400, 800);
        scroll = new ScrollView(&window);
        scroll->setGeometry(0, 0, 400, 800);
        stack = new StackView;
        stack->setSpacing(0);
        stack->resize(400, 800);
        scroll->setDocumentView(stack);
        scroll->contentView()->installEventFilter(&paints);
        list.setView(stack);
        for (int i = 0; i < count; ++i) {
            auto *content = new QLabel(QStringLiteral("Settings of target %1").arg(i));
            content->setMinimumHeight(60);
            VXListRowView *row = VXListRowView::clickableRow(content, nullptr);
            rows.push_back(row);
        }
        window.show();
        QApplication::processEvents();
    }
    ~ListWindow() { platform::foundation::Clock::setCurrent(nullptr); }

    void addAll()
    {
        for (VXListRowView *row : rows)
            list.addRow(row);
        finishAnimations();
        // The document grows to hold every row, as the list's owner sizes it.
        stack->resize(400, stack->sizeHint().height());
        QApplication::processEvents();
    }
    void removeAll()
    {
        for (VXListRowView *row : rows)
            list.removeRow(row);
        finishAnimations();
    }
    void finishAnimations()
    {
        clock.setNow(clock.now() + 1);
        QApplication::processEvents();
    }
    void frame(double seconds = 1.0 / 60)
    {
        clock.setNow(clock.now() + seconds);
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
    // Runs the event loop's pass that paints the window; answers whether the scroll view's
    // content was painted in it.
    bool paint()
    {
        const int before = paints.count;
        QApplication::processEvents();
        return paints.count > before;
    }

    struct PaintCounter : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
    } paints;
};

void addAllWithFirstPaint(benchmark::State &state)
{
    std::unique_ptr<ListWindow> list;
    for (auto _ : state) {
        state.PauseTiming();
        list.reset();
        list = std::make_unique<ListWindow>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        list->addAll();
        list->frame();
    }
}

void removeAllAndAddAgain(benchmark::State &state)
{
    std::unique_ptr<ListWindow> list;
    for (auto _ : state) {
        state.PauseTiming();
        list.reset();
        list = std::make_unique<ListWindow>(static_cast<int>(state.range(0)));
        list->addAll();
        state.ResumeTiming();
        list->removeAll();
        list->addAll();
        list->frame();
    }
}

void scrollSelectAndAnimate(benchmark::State &state)
{
    const double before = residentMegabytes();
    ListWindow list(static_cast<int>(state.range(0)));
    state.counters["rows_made_MB"] = residentMegabytes() - before;
    list.addAll();
    list.frame();
    state.counters["rows_added_MB"] = residentMegabytes() - before;
    int scrolled = 0;
    double scrollTime = 0, scrollProcessorTime = 0, selectTime = 0, frameTime = 0;
    int frames = 0;
    int selected = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const double processorStart = benchtime::processSeconds();
        list.scroll->scrollBy(QPointF(0, 600));
        if (!list.paint()) {
            state.SkipWithError("a scroll step painted nothing");
            break;
        }
        scrollTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        scrollProcessorTime += benchtime::processSeconds() - processorStart;
        ++scrolled;

        start = std::chrono::steady_clock::now();
        list.list.setSelectedRow(list.rows[selected++ % list.rows.size()]);
        list.frame(0);
        selectTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        for (int i = 0; i < 24; ++i) {  // the 0.4 s of opening and closing at 60 frames a second
            start = std::chrono::steady_clock::now();
            list.frame();
            frameTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
    }
    state.counters["scroll_ms"] = scrollTime / scrolled * 1000;
    state.counters["scroll_cpu_ms"] = scrollProcessorTime / scrolled * 1000;
    state.counters["select_ms"] = selectTime / scrolled * 1000;
    state.counters["frame_ms"] = frameTime / frames * 1000;
    state.counters["resident_MB"] = residentMegabytes();
}

}  // namespace

BENCHMARK(addAllWithFirstPaint)->Arg(500)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(removeAllAndAddAgain)->Arg(500)->Arg(2000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollSelectAndAnimate)->Arg(2000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerViewClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
