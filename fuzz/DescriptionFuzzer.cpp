// Feeds arbitrary bytes as a theme package's description through loading and saving: whatever
// opens must show without crashing and save, and what was saved must open again with as many
// holders. Nothing may be written outside the fuzzer's own folder.
#include "application/ApplicationClasses.h"
#include "application/package/LMHolder.h"
#include "application/windows/LMThemeController.h"

#include "fuzz/FuzzApplication.h"
#include "library/foundation/VXAlert.h"
#include "library/foundation/VXBundleManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Returns whether the description opened; aborts when a theme that opened does not survive a save.
bool loadAndSaveDescription(const QByteArray &bytes)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    const QString package = folder.filePath(QStringLiteral("Fuzz.Quorvanta"));
    QDir().mkpath(package);
    QFile file(package + QStringLiteral("/Description.plist"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();

    QString problem;
    const std::optional<QVariantMap> description = LMThemeController::readDescription(package, &problem);
    if (!description)
        return false;
    LMThemeController theme;
    theme.showPackage(package, *description);
    const size_t holders = theme.holders().size();

    QVariantMap resources;
    const QVariantMap saved = theme.saveDescriptionWithResources(resources, false);
    const QString copy = folder.filePath(QStringLiteral("Saved.Quorvanta"));
    QString failure;
    if (!VXBundleManager::writeBundleToURL(copy, saved, resources, &failure))
        std::abort();
    const std::optional<QVariantMap> again = LMThemeController::readDescription(copy, &problem);
    if (!again)
        std::abort();
    LMThemeController reopened;
    reopened.showPackage(copy, *again);
    if (reopened.holders().size() != holders)
        std::abort();
    return true;
}

}  // namespace

// Holders are widgets, made as the program makes them, with the filters their effects name:
// without them the holders would be kept as read, and their own readers never fuzzed. Alerts
// (a font the description names is missing) are answered at once: a modal one would stop the run.
void prepareForDescriptions()
{
    registerApplicationClasses();
    VXSetAlertPresenter([](const VXAlertRequest &) {});
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::makeApplication<QApplication>(argc, argv);
    prepareForDescriptions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    loadAndSaveDescription(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
