// The sheet that names a new preset, with a name that a user preset already has: saving is
// disabled and the error text shows.
#include "Tessarine/expressions/VXPreset.h"
#include "Tessarine/expressions/VXPresetController.h"
#include "Tessarine/expressions/VXPresets.h"

#include <QApplication>

QWidget *presetNameSheet()
{
    using namespace Tessarine;
    // Kept for the program's life: the page owns only the window.
    auto *controller = new VXPresetController(qApp);
    auto presets = std::make_shared<VXPresets>(QStringLiteral("ScreenshotLooks"), QStringList{QStringLiteral("amount")},
                                               QHash<QString, double>{});
    presets->setUserPresets({std::make_shared<VXPreset>(QStringLiteral("Evening"), std::nullopt, QVariantMap{}, VXPresetDomain::user)});
    controller->setPresets(presets);
    QWidget *sheet = controller->window();
    if (auto *field = controller->nameTextField()) {
        field->setStringValue(QStringLiteral("Evening"));
        controller->controlTextDidChange();
    }
    return sheet;
}
