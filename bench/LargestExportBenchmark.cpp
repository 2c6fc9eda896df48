// The largest export the drawer takes, 16000 x 10667: the template "Wood Table" with camera
// photos (48 and 24 megapixels) in its first two holders, and a document of one typed text,
// each written once through the export drawer's writing, the one "Save to Disk" takes; and the
// most pixels the drawer takes, 16000 x 16000, for both on a square canvas (Wood Table's
// background is a picture, so the device still draws it).
//
// Reported: the wall-clock time of the export (the iteration time), its processor time, all
// threads together ("cpu_s"), and the largest resident memory of the process ("peak_mb"), beside
// the resident memory with the document open before ("open_mb"). Goal: the export written, with
// the peak under 2 GB. Run one at a time (--benchmark_filter=), so that each has the peak of its
// own.
#include "application/export/LMExportController.h"
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMTemplateWindowController.h"

#include "platform/foundation/PropertyList.h"

#include "ProcessorTime.h"
#include "ResidentMemory.h"
#include "SessionPackage.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using benchmemory::residentMegabytes;
using benchsession::settle;
using platform::foundation::PropertyList;

const QSize largest(LMExportController::maximumSide, 10667);
const QSize square(LMExportController::maximumSide, LMExportController::maximumSide);

// Wood Table's description with a camera photo in each of its first two holders, on a canvas
// of the ratio.
QString writeWoodTableWithPhotos(const QString &folder, double ratio)
{
    QString description;
    for (const QString &path : LMTemplateWindowController::templatePackages())
        if (QFileInfo(path).completeBaseName() == QStringLiteral("Wood Table"))
            description = path + QStringLiteral("/Description.plist");
    QVariantMap root = PropertyList::readFile(description).value_or(QVariant()).toMap();
    QVariantList holders = root.value(QStringLiteral("Placeholders")).toList();
    if (holders.size() < 2)
        return {};
    const QString package = folder + QStringLiteral("/Wood Table.Quorvanta");
    QDir().mkpath(package);
    benchsession::writePhoto(package + QStringLiteral("/large.jpg"), QSize(8000, 6000), Qt::darkCyan);
    benchsession::writePhoto(package + QStringLiteral("/medium.jpg"), QSize(6000, 4000), Qt::darkRed);
    const QStringList photos{QStringLiteral("large.jpg"), QStringLiteral("medium.jpg")};
    for (qsizetype index = 0; index < photos.size(); ++index) {
        QVariantMap holder = holders[index].toMap();
        holder.insert(QStringLiteral("image.name"), photos[index]);
        holder.remove(QStringLiteral("image.type"));
        holders[index] = holder;
    }
    root.insert(QStringLiteral("Placeholders"), holders);
    QVariantMap canvas = root.value(QStringLiteral("CanvasSetting")).toMap();
    canvas.insert(QStringLiteral("aspectRatio"), ratio);
    root.insert(QStringLiteral("CanvasSetting"), canvas);
    PropertyList::writeFile(package + QStringLiteral("/Description.plist"), root, PropertyList::Format::Xml);
    return package;
}

// A canvas of the ratio with one text holder across its middle.
QString writeOneText(const QString &folder, double ratio)
{
    const QString package = folder + QStringLiteral("/Text.Quorvanta");
    QDir().mkpath(package);
    const QVariantMap text{{QStringLiteral("text"), QStringLiteral("Summer holidays at the lake")},
                           {QStringLiteral("location.x"), 0.5}, {QStringLiteral("location.y"), 0.5},
                           {QStringLiteral("size.width"), 0.8}, {QStringLiteral("size.height"), 0.2}};
    PropertyList::writeFile(package + QStringLiteral("/Description.plist"),
                            QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), ratio}}},
                                        {QStringLiteral("Placeholders"), QVariantList{text}}},
                            PropertyList::Format::Xml);
    return package;
}

void exportLargest(benchmark::State &state, const std::function<QString(const QString &)> &writePackage,
                   const QSize &size = largest)
{
    benchsession::startProgram("LargestExportBenchmark");
    QTemporaryDir folder;
    const QString package = writePackage(folder.path());
    LMDocumentController controller;
    benchsession::launch(controller);
    auto document = package.isEmpty() ? nullptr : benchsession::openUntilShown(controller, package);
    if (!document) {
        state.SkipWithError("the package did not open");
        return;
    }
    const double open = residentMegabytes();
    LMExportController *drawer = document->theme()->exportController();
    const QString exported = folder.filePath(QStringLiteral("Export.jpg"));
    double processor = 0;
    for (auto _ : state) {
        const double before = benchtime::processSeconds();
        if (!drawer->writeJpeg(size, exported)) {
            state.SkipWithError("not exported");
            return;
        }
        processor += benchtime::processSeconds() - before;
    }
    state.counters["cpu_s"] = processor / double(state.iterations());
    state.counters["open_mb"] = open;
    state.counters["peak_mb"] = residentMegabytes("VmHWM:");
    document->close();
    document.reset();
    settle(100);
}

void BM_WoodTableWithTwoPhotos(benchmark::State &state)
{
    exportLargest(state, [](const QString &folder) { return writeWoodTableWithPhotos(folder, 1.5); });
}

void BM_WoodTableWithTwoPhotosSquare(benchmark::State &state)
{
    exportLargest(state, [](const QString &folder) { return writeWoodTableWithPhotos(folder, 1.0); }, square);
}

void BM_OneText(benchmark::State &state)
{
    exportLargest(state, [](const QString &folder) { return writeOneText(folder, 1.5); });
}

void BM_OneTextSquare(benchmark::State &state)
{
    exportLargest(state, [](const QString &folder) { return writeOneText(folder, 1.0); }, square);
}

}  // namespace

BENCHMARK(BM_WoodTableWithTwoPhotos)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_WoodTableWithTwoPhotosSquare)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OneText)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OneTextSquare)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
