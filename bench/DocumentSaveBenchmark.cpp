// Saving a document of a hundred holders, as the person saves it: the document is opened from
// its package in its window (1440 x 900), every holder shows its final picture, and then each
// iteration saves it in place, as Save and autosave do (the description, the photos kept as
// they are, a new preview).
//
// Photos: each holder shows a 1600 x 1200 photo of the package with a soft shadow, tilted, in a
// ten by ten grid over a 3:2 canvas. Template: the shipped "Wood Table" template's eight holders
// (blur, colour changes and shadows over its wooden background) repeated to a hundred, piled
// where the template places them.
//
// The goal is under three seconds a save. "peak_mb" is the largest resident memory of the
// process since the package was written.
#include "application/ApplicationClasses.h"
#include "application/holders/LMBasicImageholderView.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMThemeController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

#include "EventLoopSettling.h"
#include "GradientPicture.h"
#include "OffscreenApplication.h"
#include "ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

namespace {

using benchevents::settle;
using platform::foundation::PropertyList;

constexpr int holderCount = 100;

void prepare()
{
    benchapplication::offscreenApplication("DocumentSaveBenchmark");
    static const bool registered = (registerApplicationClasses(), true);
    Q_UNUSED(registered);
}

QString writePhotoPackage(const QString &folder)
{
    const QString package = folder + QStringLiteral("/Photos.Quorvanta");
    QDir().mkpath(package);
    const QImage picture = benchpicture::gradientPicture(QSize(1600, 1200), Qt::darkCyan, Qt::darkRed);
    const QVariantList effects{QVariantMap{{QStringLiteral("name"), QStringLiteral("VXSimpleShadow")},
                                           {QStringLiteral("isEnabled"), true}}};
    QVariantList placeholders;
    for (int i = 0; i < holderCount; ++i) {
        const QString name = QStringLiteral("QRX-I#%1#UserImage.jpg").arg(i + 1, 3, 10, QLatin1Char('0'));
        picture.save(package + QLatin1Char('/') + name, "JPEG", 85);
        placeholders.append(QVariantMap{{QStringLiteral("image.name"), name},
                                        {QStringLiteral("location.x"), 0.05 + 0.1 * (i % 10)},
                                        {QStringLiteral("location.y"), 0.05 + 0.1 * (i / 10)},
                                        {QStringLiteral("size.width"), 0.09},
                                        {QStringLiteral("size.height"), 0.12},
                                        {QStringLiteral("rotation.y"), double(i % 30)},
                                        {QStringLiteral("effects"), effects}});
    }
    const QVariantMap description{{QStringLiteral("Placeholders"), placeholders},
                                  {QStringLiteral("MaxImageNumber"), holderCount + 1},
                                  {QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}}};
    PropertyList::writeFile(package + QStringLiteral("/Description.plist"), description, PropertyList::Format::Xml);
    return package;
}

QString writeTemplatePackage(const QString &folder)
{
    const QString package = folder + QStringLiteral("/Wood Table.Quorvanta");
    QDir().mkpath(package);
    const QString shipped =
        platform::foundation::Bundle::main().pathForResource(QStringLiteral("Wood Table"), QStringLiteral("Quorvanta"),
                                                             QStringLiteral("Templates")).value_or(QString());
    QVariantMap description = PropertyList::readFile(shipped + QStringLiteral("/Description.plist")).value_or(QVariant()).toMap();
    const QVariantList own = description.value(QStringLiteral("Placeholders")).toList();
    if (own.isEmpty())
        return {};
    QVariantList placeholders;
    for (int i = 0; i < holderCount; ++i)
        placeholders.append(own.at(i % own.size()));
    description.insert(QStringLiteral("Placeholders"), placeholders);
    PropertyList::writeFile(package + QStringLiteral("/Description.plist"), description, PropertyList::Format::Xml);
    return package;
}

bool everyPictureFinal(LMDocument &document)
{
    for (const auto &holder : document.theme()->holders()) {
        auto *image = dynamic_cast<LMBasicImageholderView *>(holder.get());
        if (image && (image->isLoadingImage() || !image->showsFinalPicture() || image->texture().isNull()))
            return false;
    }
    return true;
}

void saveInPlace(benchmark::State &state, QString (*writePackage)(const QString &))
{
    prepare();
    QTemporaryDir folder;
    const QString package = writePackage(folder.path());
    benchmemory::resetPeakResident();
    LMDocumentController controller;
    controller.awakeFromNib();
    platform::appkit::DocumentError error;
    auto document = std::dynamic_pointer_cast<LMDocument>(controller.openDocumentWithContentsOfLocation(package, true, &error));
    if (!document || document->theme()->holders().size() != holderCount || !document->window()) {
        state.SkipWithError("the package did not open with its holders");
        return;
    }
    document->window()->resize(1440, 900);
    // Until the pictures are final at the window's size, and stay so for a second: the window's
    // layout settles on the loop's passes after the resize.
    QElapsedTimer waited;
    waited.start();
    int finalPasses = 0;
    while (finalPasses < 50 && waited.elapsed() < 600000) {
        settle(20);
        finalPasses = everyPictureFinal(*document) ? finalPasses + 1 : 0;
    }
    for (auto _ : state) {
        document->updateChangeCount(platform::appkit::DocumentEditState::Change::done);
        if (document->saveToLocationAndWait(package, LMDocument::typeName, platform::appkit::Document::SaveOperation::save)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    state.counters["peak_mb"] = benchmemory::residentMegabytes("VmHWM:");
    document->close();
}

void BM_SaveHundredPhotoHolders(benchmark::State &state)
{
    saveInPlace(state, writePhotoPackage);
}

void BM_SaveHundredTemplateHolders(benchmark::State &state)
{
    saveInPlace(state, writeTemplatePackage);
}

}  // namespace

BENCHMARK(BM_SaveHundredPhotoHolders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SaveHundredTemplateHolders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
