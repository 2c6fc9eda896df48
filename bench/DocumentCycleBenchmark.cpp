// Opening and closing documents, as a person does through an afternoon of work: each iteration
// opens a package of four holders showing 24-megapixel photos in its window, waits until every
// photo is shown at its final quality, and closes the document.
//
// Counters: the resident memory at launch ("launched_mb"), after the first document closed
// ("start_mb": it loads what every later one shares), the largest since launch ("peak_mb"), three
// seconds after the last document closed ("settled_mb") and once the workers it left idle have
// ended ("after_close_mb"), with its growth over the start in per cent ("growth_percent"); "own_" counters count only the process's own memory, not the pages of
// its libraries' files. The goals: under 1 GB while open, and back within 10 % of the start
// once every document has closed.
#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"

#include "library/effects/LibraryFilters.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/WorkerThreads.h"

#include "OffscreenApplication.h"
#include "ResidentMemory.h"
#include "SessionPackage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

using benchmemory::residentMegabytes;
using benchsession::settle;
using benchsession::writePhoto;

QApplication &application()
{
    QApplication &app = benchapplication::offscreenApplication("DocumentCycleBenchmark");
    registerLibraryFilters();
    return app;
}

QString writePackage(const QString &folder)
{
    const QString package = folder + QStringLiteral("/Photos.Quorvanta");
    QDir().mkpath(package);
    const QColor tints[] = {Qt::darkCyan, Qt::darkRed, Qt::darkGreen, Qt::darkYellow};
    QVariantList placeholders;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        writePhoto(package + QLatin1Char('/') + name, QSize(6000, 4000), tints[i]);
        placeholders.append(QVariantMap{{QStringLiteral("image.name"), name},
                                        {QStringLiteral("location.x"), 0.25 + 0.5 * (i % 2)},
                                        {QStringLiteral("location.y"), 0.25 + 0.5 * (i / 2)},
                                        {QStringLiteral("size.width"), 0.4},
                                        {QStringLiteral("size.height"), 0.4}});
    }
    platform::foundation::PropertyList::writeFile(package + QStringLiteral("/Description.plist"),
                                                  QVariantMap{{QStringLiteral("Placeholders"), placeholders}},
                                                  platform::foundation::PropertyList::Format::Xml);
    return package;
}

void BM_OpenAndCloseDocumentsOf24MegapixelPhotos(benchmark::State &state)
{
    application();
    QTemporaryDir folder;
    const QString package = writePackage(folder.path());
    LMDocumentController controller;
    controller.awakeFromNib();
    settle(200);
    const double launched = residentMegabytes();
    // The photos written for the package are not the program's.
    benchmemory::resetPeakResident();
    const auto openAndClose = [&] {
        auto document = benchsession::openUntilShown(controller, package);
        if (!document)
            return false;
        document->close();
        document.reset();
        settle(100);
        return true;
    };
    // The first document also loads what every later one shares: the drawing driver, the
    // interface files, fonts and effect catalogues. Memory is counted from after it.
    if (!openAndClose()) {
        state.SkipWithError("the package did not open");
        return;
    }
    // Past the program's own returns of freed memory after a close: the first once the close's
    // work has settled, the second once the workers it left idle have ended.
    const int afterClose = 3000;
    const int afterWorkersEnded = platform::foundation::WorkerThreads::idleLifetimeMilliseconds() + afterClose;
    settle(afterWorkersEnded);
    const double start = residentMegabytes();
    const double startOwn = residentMegabytes("RssAnon:");
    for (auto _ : state)
        openAndClose();
    settle(afterClose);
    const double afterSettling = residentMegabytes();
    settle(afterWorkersEnded - afterClose);
    const double after = residentMegabytes();
    const double afterOwn = residentMegabytes("RssAnon:");
    state.counters["launched_mb"] = launched;
    state.counters["start_mb"] = start;
    state.counters["peak_mb"] = residentMegabytes("VmHWM:");
    state.counters["settled_mb"] = afterSettling;
    state.counters["after_close_mb"] = after;
    state.counters["growth_percent"] = 100.0 * (after - start) / start;
    state.counters["own_start_mb"] = startOwn;
    state.counters["own_after_close_mb"] = afterOwn;
}

}  // namespace

BENCHMARK(BM_OpenAndCloseDocumentsOf24MegapixelPhotos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
