// The export panel's "Save to Disk" at 24 megapixels: a 3:2 document with a turned photo holder
// written as a 6000 x 4000 JPEG with the program's metadata, strip by strip. "rss_growth_mb" is
// how much the process's peak resident memory grew during the first export, which also brings up
// the render device and the holders' textures; compare it with the 96 MB of a whole 6000 x 4000
// bitmap when changing the writer.
#include "application/windows/LMDocument.h"
#include "application/export/LMExportController.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/LibraryFilters.h"
#include "platform/foundation/Bundle.h"

#include "OffscreenApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

QApplication &application()
{
    QApplication &app = benchapplication::offscreenApplication("ExportBenchmark");
    registerLibraryFilters();
    LMPlaceholderView::registerWithFactory();
    return app;
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_SaveToDiskAt24Megapixels(benchmark::State &state)
{
    application();
    const std::optional<QString> classical =
        platform::foundation::Bundle::main().pathForResource(QStringLiteral("Blank - Classical"), QStringLiteral("Quorvanta"));
    std::shared_ptr<LMDocument> document = classical ? LMDocument::documentWithTemplate(*classical, nullptr) : nullptr;
    if (!document) {
        state.SkipWithError("no template");
        return;
    }
    document->makeWindows();
    LMThemeController &theme = *document->theme();
    theme.addPlaceHolderWithSettings({{QStringLiteral("image.name"), QStringLiteral("NoImage")},
                                      {QStringLiteral("size.width"), 0.5},
                                      {QStringLiteral("size.height"), 0.6},
                                      {QStringLiteral("rotation.y"), 20}},
                                     theme.loadBundle());
    QCoreApplication::processEvents();
    LMExportController *panel = theme.exportController();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Export.jpg"));
    const double before = peakResidentMegabytes();
    double growth = -1;
    for (auto _ : state) {
        if (!panel->writeJpeg(QSize(6000, 4000), path))
            state.SkipWithError("not written");
        if (growth < 0)
            growth = peakResidentMegabytes() - before;
        QFile::remove(path);
    }
    state.counters["rss_growth_mb"] = growth;
}

}  // namespace

BENCHMARK(BM_SaveToDiskAt24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
