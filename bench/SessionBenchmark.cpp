// A session as a person has one: the program is started, a document of two camera photos (48 and
// 24 megapixels) is opened, edited (effects added, a holder turned and moved), exported three
// times as a 4000 x 2667 JPEG, and closed.
//
// Counters: the resident memory once the program has started ("start_mb"), after the third export
// with the document still open ("session_mb"), the largest while it was open ("peak_mb"), and
// after the close once the workers it left idle have ended ("after_close_mb"), with its growth
// over the start in per cent ("growth_percent"); "own_" counters count only the process's own
// memory, not the pages of its libraries' files. The goal: back within 20 % of the start once the
// document is closed.
#include "application/export/LMExportController.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/VXEffectsCatalog.h"
#include "platform/foundation/WorkerThreads.h"

#include "ResidentMemory.h"
#include "SessionPackage.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

using benchmemory::residentMegabytes;
using benchsession::settle;
using benchsession::settleUntilShown;
using benchsession::writeSessionPackage;

// The edits of the session: three effects added to the large photo's holder as the Effects menu
// adds them, the holder turned in 3D and the other one moved.
bool edit(LMDocument &document)
{
    const auto &holders = document.theme()->holders();
    auto *large = dynamic_cast<LMPlaceholderView *>(holders.at(0).get());
    auto *medium = dynamic_cast<LMPlaceholderView *>(holders.at(1).get());
    if (!large || !medium)
        return false;
    const VXEffectsCatalog &catalog = VXEffectsCatalog::sharedEffectsCatalog();
    for (const QString &name : {QStringLiteral("Reflection"), QStringLiteral("Black & White"), QStringLiteral("Soft Blur")})
        if (std::unique_ptr<VXEffect> effect = catalog.effectForDisplayName(name))
            large->addEffect(std::move(effect));
    large->setRotationY(20);
    large->setRotationX(8);
    medium->setPosition({0.72, 0.4});
    return true;
}

void BM_OpenEditExportThreeTimesAndClose(benchmark::State &state)
{
    // Started as the program starts: the image engine's device opened, the tips shown, nothing
    // open.
    benchsession::startProgram("SessionBenchmark");
    QTemporaryDir folder;
    const QString package = writeSessionPackage(folder.path());
    LMDocumentController controller;
    benchsession::launch(controller);
    settle(2000);
    // The photos written for the package are not the program's.
    benchmemory::resetPeakResident();
    const double start = residentMegabytes();
    const double startOwn = residentMegabytes("RssAnon:");
    const QString exported = folder.filePath(QStringLiteral("Session.jpg"));
    double session = 0;
    double peak = 0;
    for (auto _ : state) {
        auto document = benchsession::openUntilShown(controller, package);
        if (!document) {
            state.SkipWithError("the package did not open");
            return;
        }
        if (!edit(*document) || !settleUntilShown(*document)) {
            state.SkipWithError("the edits did not settle");
            return;
        }
        LMExportController *drawer = document->theme()->exportController();
        for (int count = 0; count < 3; ++count) {
            if (!drawer->writeJpeg(QSize(4000, 2667), exported)) {
                state.SkipWithError("not exported");
                return;
            }
            settle(100);
        }
        session = residentMegabytes();
        peak = std::max(peak, residentMegabytes("VmHWM:"));
        document->close();
        document.reset();
        settle(100);
    }
    // Past the program's own returns of freed memory after a close: once the close's work has
    // settled, and again once the workers it left idle have ended.
    settle(platform::foundation::WorkerThreads::idleLifetimeMilliseconds() + 3000);
    const double after = residentMegabytes();
    state.counters["start_mb"] = start;
    state.counters["session_mb"] = session;
    state.counters["peak_mb"] = peak;
    state.counters["after_close_mb"] = after;
    state.counters["growth_percent"] = 100.0 * (after - start) / start;
    state.counters["own_start_mb"] = startOwn;
    state.counters["own_after_close_mb"] = residentMegabytes("RssAnon:");
}

}  // namespace

BENCHMARK(BM_OpenEditExportThreeTimesAndClose)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
