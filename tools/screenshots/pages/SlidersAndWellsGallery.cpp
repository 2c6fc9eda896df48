// Sliders with each limit look, the gradient stop editor with a stop selected, the colour wells,
// colour views and group boxes in their light and dark looks.
#include "library/controls/VXAlphaColorWell.h"
#include "library/controls/VXClassicGradientPicker.h"
#include "library/controls/VXSimpleColorWell.h"
#include "library/controls/VXSlider.h"
#include "library/controls/VXSliderCell.h"
#include "library/views/VXBoxView.h"
#include "library/views/VXColorView.h"

#include "platform/appkit/ColourPanel.h"
#include "platform/appkit/View.h"

#include <QColorDialog>
#include <QLabel>

using platform::foundation::Color;

namespace {

QLabel *caption(QWidget *parent, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

VXSlider *limitedSlider(QWidget *parent, int visuals, int y)
{
    auto *slider = new VXSlider(parent);
    slider->setGeometry(130, y, 200, visuals & (VXSliderCell::RectangularBox | VXSliderCell::RoundedBox) ? 28 : 22);
    slider->setMinValue(0);
    slider->setMaxValue(100);
    slider->setDoubleValue(55);
    slider->setMinLimit(20);
    slider->setMaxLimit(80);
    slider->cell()->setupCell();
    slider->cell()->setLimitVisuals(visuals);
    slider->cell()->setBackgroundIntensity(-0.06);
    slider->cell()->setOutlineIntensity(-0.35);
    return slider;
}

}  // namespace

QWidget *slidersAndWellsGallery()
{
    auto *page = new platform::appkit::View;
    page->resize(720, 400);
    page->setAutoFillBackground(true);

    const char *looks[] = {"Plain", "Markers", "Box", "Rounded box"};
    const int visuals[] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i) {
        caption(page, QString::fromLatin1(looks[i]), 20, 24 + 40 * i);
        limitedSlider(page, visuals[i], 20 + 40 * i);
    }

    caption(page, QStringLiteral("Gradient"), 20, 190);
    auto *picker = new VXClassicGradientPicker(page);
    picker->setGeometry(120, 184, 220, 27);
    picker->setGradient({{0, Color::calibratedRGB(0.1, 0.2, 0.6, 1)},
                         {0.45, Color::calibratedRGB(0.95, 0.6, 0.2, 1)},
                         {1, Color::calibratedRGB(1, 1, 0.9, 1)}});
    picker->setSelectedIndex(1);
    platform::appkit::ColourPanel::shared().hide();

    caption(page, QStringLiteral("Wells"), 20, 236);
    auto *alpha = new VXAlphaColorWell(page);
    alpha->setGeometry(120, 230, 45, 22);
    alpha->setSupportsAlpha(true);
    alpha->setColor(Color::deviceRGB(0.2, 0.6, 0.3, 0.6));
    const Color wellColours[] = {Color::deviceRGB(0.85, 0.2, 0.2, 1), Color::deviceRGB(0.2, 0.4, 0.9, 0.5),
                                 Color::deviceRGB(0.95, 0.8, 0.2, 1)};
    for (int i = 0; i < 3; ++i) {
        auto *well = new VXSimpleColorWell(page);
        well->setGeometry(180 + 54 * i, 230, 44, 22);
        well->setColor(wellColours[i]);
        well->setMouseDown(i == 2, i == 1);
    }

    caption(page, QStringLiteral("Colour views"), 20, 282);
    auto *plain = new VXColorView(page);
    plain->setGeometry(120, 272, 80, 40);
    plain->setColor(Color::deviceRGB(0.3, 0.5, 0.8, 1));
    plain->setCornerRadius(6);
    auto *shaded = new VXColorView(page);
    shaded->setGeometry(210, 272, 80, 40);
    shaded->setColor(Color::deviceRGB(0.9, 0.4, 0.3, 1));
    shaded->setGradient(platform::foundation::GradientStops{{0, Color::deviceRGB(1, 1, 1, 0.6)},
                                                            {1, Color::deviceRGB(1, 1, 1, 0)}});
    shaded->setBorderColor(Color::deviceRGB(0.2, 0.2, 0.2, 1));
    shaded->setBorderWidth(2);
    shaded->setCornerRadius(8);
    auto *radial = new VXColorView(page);
    radial->setGeometry(300, 272, 40, 40);
    radial->setRadialGradient(true);
    radial->setGradient(platform::foundation::GradientStops{{0, Color::deviceRGB(1, 0.9, 0.4, 1)},
                                                            {1, Color::deviceRGB(0.6, 0.2, 0.1, 1)}});
    radial->setCornerRadius(20);

    auto *topBox = VXBoxView::initWithTitle(QStringLiteral("Frame"), page);
    topBox->setBoxType(VXBoxView::topTitle);
    topBox->setGeometry(380, 20, 320, 170);
    auto *sideBox = VXBoxView::initWithTitle(QStringLiteral("Shadow"), page);
    sideBox->setBoxType(VXBoxView::sideTitle);
    sideBox->setLightLook(true);
    sideBox->setGeometry(380, 210, 320, 170);
    return page;
}
