// The export a person makes: the session's document of two camera photos (48 and 24 megapixels),
// each holder given eight effects of the catalogue's most used kinds (colour, blur, texture,
// frame, shadow, reflection) as the Effects menu adds them, exported as a 4000 x 2667 JPEG
// through the export drawer's writing, the one "Save to Disk" takes.
//
// Reported: the wall-clock time of one export (the iteration time), its processor time, all
// threads together ("cpu_s"), the times it asked for the device ("device_uses"), and the largest
// resident memory while exporting ("peak_mb"), beside the resident memory with the document open
// before the first export ("open_mb"). Goal: under 3 s wall on 4 cores and under 600 MB at the
// peak.
// With QUORVANTA_EXPORT_FOLDER set, the package is written into that folder and kept there, so
// that bench/compare_imagemagick.sh gives its photos to libvips's program for the same export.
#include "application/export/LMExportController.h"
#include "application/windows/LMDocumentController.h"

#include "library/effects/VXEffectsCatalog.h"
#include "platform/gpu/Device.h"

#include "ProcessorTime.h"
#include "ResidentMemory.h"
#include "SessionPackage.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

using benchmemory::residentMegabytes;
using benchsession::settle;
using benchsession::settleUntilShown;

// Eight effects, in the order a person stacks them: colour first, the frame and what hangs off
// it last.
bool addEightEffects(LMPlaceholderView &holder)
{
    const VXEffectsCatalog &catalog = VXEffectsCatalog::sharedEffectsCatalog();
    for (const char *name : {"Brightness", "Black & White", "Blur", "Soft Blur", "Texture", "Picture Frame", "Shadow",
                             "Reflection"}) {
        std::unique_ptr<VXEffect> effect = catalog.effectForDisplayName(QString::fromLatin1(name));
        if (!effect)
            return false;
        holder.addEffect(std::move(effect));
    }
    return true;
}

void BM_ExportTwoCameraPhotosWithEightEffectsEach(benchmark::State &state)
{
    benchsession::startProgram("DocumentExportBenchmark");
    QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("QUORVANTA_EXPORT_FOLDER");
    const QString folder = kept.isEmpty() ? temporary.path() : kept;
    const QString package = benchsession::writeSessionPackage(folder);
    LMDocumentController controller;
    benchsession::launch(controller);
    auto document = benchsession::openUntilShown(controller, package);
    if (!document) {
        state.SkipWithError("the package did not open");
        return;
    }
    for (const auto &holder : document->theme()->holders()) {
        auto *placeholder = dynamic_cast<LMPlaceholderView *>(holder.get());
        if (!placeholder || !addEightEffects(*placeholder)) {
            state.SkipWithError("the effects were not added");
            return;
        }
    }
    if (!settleUntilShown(*document)) {
        state.SkipWithError("the effects did not settle");
        return;
    }
    const double open = residentMegabytes();
    benchmemory::resetPeakResident();
    LMExportController *drawer = document->theme()->exportController();
    const QString exported = folder + QStringLiteral("/Export.jpg");
    double processor = 0;
    const qint64 usesBefore = platform::gpu::Device::usesSoFar();
    for (auto _ : state) {
        const double before = benchtime::processSeconds();
        if (!drawer->writeJpeg(QSize(4000, 2667), exported)) {
            state.SkipWithError("not exported");
            return;
        }
        processor += benchtime::processSeconds() - before;
    }
    state.counters["cpu_s"] = processor / double(state.iterations());
    state.counters["device_uses"] = double(platform::gpu::Device::usesSoFar() - usesBefore) / double(state.iterations());
    state.counters["open_mb"] = open;
    state.counters["peak_mb"] = residentMegabytes("VmHWM:");
    document->close();
    document.reset();
    settle(100);
}

}  // namespace

BENCHMARK(BM_ExportTwoCameraPhotosWithEightEffectsEach)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
