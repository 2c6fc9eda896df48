// The effect interfaces in one window: the effect picker open under its button, a filter preview
// of the bundled preview image and the camera crop-factor sheet.
#include "library/effects/VXCropFactorController.h"
#include "library/effects/VXEffect.h"
#include "library/effects/VXEffectSettingsPanel.h"
#include "library/effects/VXEffectPicker.h"
#include "library/effects/VXFilterPreview.h"
#include "platform/appkit/Menu.h"

#include <QApplication>

#include <memory>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

QWidget *effectInterfaceGallery()
{
    auto *page = new QWidget;
    page->resize(960, 600);
    page->setAutoFillBackground(true);

    auto *addEffect = new QPushButton(QStringLiteral("Add Effect"), page);
    addEffect->setGeometry(20, 20, 120, 28);
    // A menu is a window of its own: its picture stands under the button that opens it.
    platform::appkit::Menu *menu = VXEffectPicker::sharedEffectPicker().listMenu();
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    const QPixmap menuPicture = menu->grab();
    menu->hide();
    auto *openMenu = new QLabel(page);
    openMenu->setPixmap(menuPicture);
    openMenu->setGeometry(20, 52, menuPicture.width(), qMin(menuPicture.height(), 530));

    auto *preview = new VXFilterPreview(page);
    preview->setGeometry(260, 20, 240, 180);
    preview->setAdjustImage(true);
    preview->setFilterName(QStringLiteral("CIExposureAdjust"));
    preview->setImageName(QStringLiteral("PreviewImage"));
    preview->setValueForKeyPath(QStringLiteral("filter.inputEV"), 0.8);

    auto *sheet = new VXCropFactorController(page);
    sheet->setCameraName(QStringLiteral("Compact Z 100"));
    sheet->setFixedNames({{QStringLiteral("camera"), true}});
    sheet->setMaxFocal(24.0);
    sheet->setSensorDiagInch(QStringLiteral("1/2.3"));
    if (QWidget *window = sheet->window()) {
        window->setParent(page);
        window->move(540, 20);
        window->show();
    }
    // A panel with a row of every control type.
    static const std::unique_ptr<VXEffect> effect = [] {
        auto row = [](int type, const char *input, const QVariantMap &extra = {}) {
            QVariantMap description = extra;
            description.insert(QStringLiteral("type"), type);
            description.insert(QStringLiteral("inputName"), QString::fromLatin1(input));
            return description;
        };
        const QStringList order = {QStringLiteral("Radius"), QStringLiteral("Mode"), QStringLiteral("Color"),
                                   QStringLiteral("Inside"), QStringLiteral("Angle"), QStringLiteral("Gradient")};
        return VXEffect::make({{QStringLiteral("name"), QStringLiteral("Gallery")},
                               {QStringLiteral("ciName"), QStringLiteral("CIGaussianBlur")},
                               {QStringLiteral("settingsUIOrder"), order},
                               {QStringLiteral("settingsUI"),
                                QVariantMap{{order[0], row(0, "inputRadius", {{QStringLiteral("minValue"), 0}, {QStringLiteral("maxValue"), 40}})},
                                            {order[1], row(1, "inputMode", {{QStringLiteral("choices"), QStringList{QStringLiteral("Soft"), QStringLiteral("Hard")}},
                                                                             {QStringLiteral("customImage"), true}})},
                                            {order[2], row(2, "inputColor", {{QStringLiteral("hasAlpha"), true}})},
                                            {order[3], row(3, "inputInside")},
                                            {order[4], row(4, "inputAngle", {{QStringLiteral("minValue"), 0}, {QStringLiteral("maxValue"), 360}})},
                                            {order[5], row(5, "inputGradient")}}}});
    }();
    if (effect) {
        auto *panel = new VXEffectSettingsPanel(*effect, page);
        panel->move(260, 230);
    }
    return page;
}
