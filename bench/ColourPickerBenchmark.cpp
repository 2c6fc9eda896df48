// The colour picker popover: its first opening for a profile (the popover and controller made,
// the picker table read from the profile, the interface loaded, the HSV wheel built and drawn at
// 200 points and the HSL rectangle drawn), and one drag step on the wheel, redrawn from the
// wheel's cached picture.
//
// Goals on the development machine: a first opening ≤ 300 ms, a drag step on the wheel ≤ 8 ms.
#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/colour/VXColorPickerController.h"
#include "Tessarine/colour/VXColorWell.h"
#include "Tessarine/colour/VXHSLColorPickerView.h"
#include "Tessarine/colour/VXHSVColorPickerView.h"
#include "platform/foundation/Bundle.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

using namespace Tessarine;

namespace {

QApplication &application()
{
    static int argc = 1;
    static char name[] = "ColourPickerBenchmark";
    static char *argv[] = {name, nullptr};
    // Never destroyed, as in the other benchmarks: a static one crashed among the exit handlers.
    static auto *app = new QApplication(argc, argv);
    return *app;
}

// Draws a view as the window would.
void draw(QWidget *view)
{
    QImage canvas(view->size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    view->render(&painter);
}

// Each opening asks for a profile name of its own: the popovers are cached per name.
void BM_FirstOpening(benchmark::State &state)
{
    application();
    registerColourClasses();
    QFile profile(*platform::foundation::Bundle::main().pathForResource(QStringLiteral("sRGB"), QStringLiteral("icc")));
    profile.open(QIODevice::ReadOnly);
    const QByteArray bytes = profile.readAll();
    QTemporaryDir folder;
    const platform::foundation::Bundle bundle(folder.path());
    int opened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("Bench%1").arg(opened++);
        QFile copy(folder.filePath(name + QStringLiteral(".icc")));
        copy.open(QIODevice::WriteOnly);
        copy.write(bytes);
        copy.close();
        state.ResumeTiming();
        const auto pair = VXColorPickerController::popover(name, bundle);
        if (!pair || !pair->controller->view()) {
            state.SkipWithError("no popover");
            break;
        }
        pair->controller->hsvColorPicker()->resize(200, 200);
        draw(pair->controller->hsvColorPicker());
        draw(pair->controller->hslColorPicker());
    }
}
BENCHMARK(BM_FirstOpening)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WheelDragStep(benchmark::State &state)
{
    application();
    VXHSVColorPickerView wheel;
    wheel.resize(200, 200);
    draw(&wheel);  // builds the wheel's picture
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 100), QPointF(150, 100), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&wheel, &press);
    int step = 0;
    for (auto _ : state) {
        const QPointF point(100 + 50 * std::cos(step * 0.1), 100 + 50 * std::sin(step * 0.1));
        ++step;
        QMouseEvent move(QEvent::MouseMove, point, point, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&wheel, &move);
        draw(&wheel);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 100), QPointF(100, 100), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(&wheel, &release);
}
BENCHMARK(BM_WheelDragStep)->Unit(benchmark::kMillisecond);

}  // namespace
