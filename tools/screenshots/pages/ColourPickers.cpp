// The colour picker popover's content three times: on the wheel, on the rectangle, and serving a
// well that offers special colours (one chosen), beside a linear gradient band.
#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/colour/VXColorPickerController.h"
#include "Tessarine/colour/VXColorWell.h"
#include "Tessarine/colour/VXLinearGradientView.h"

#include "platform/appkit/View.h"

#include <QColorSpace>

using namespace Tessarine;
using platform::foundation::Color;

namespace {

VXColorPickerController *pickerIn(QWidget *page, int x, int tab, VXColorWell *well)
{
    auto *picker = new VXColorPickerController(QStringLiteral("sRGB"), QColorSpace(QColorSpace::SRgb));
    picker->setParent(page);
    QWidget *view = picker->view();
    view->setParent(page);
    view->move(x, 10);
    picker->setSelectedTab(tab);
    well->setColorController(picker);
    return picker;
}

}  // namespace

QWidget *colourPickers()
{
    registerColourClasses();
    auto *page = new platform::appkit::View;
    page->resize(790, 400);
    page->setAutoFillBackground(true);

    auto *wheelWell = new VXColorWell(page);
    wheelWell->setGeometry(10, 370, 44, 23);
    wheelWell->setColor(Color::calibratedRGB(0.2, 0.55, 0.9, 0.8));
    pickerIn(page, 10, 0, wheelWell);

    auto *rectangleWell = new VXColorWell(page);
    rectangleWell->setGeometry(270, 370, 44, 23);
    rectangleWell->setColor(Color::calibratedRGB(0.95, 0.6, 0.1, 1));
    pickerIn(page, 270, 1, rectangleWell);

    auto *specialWell = new VXColorWell(page);
    specialWell->setGeometry(530, 370, 44, 23);
    specialWell->setColor(Color::calibratedRGB(0.4, 0.8, 0.3, 1));
    const QList<VXColorWell::SpecialColor> specials = {
        {1, QStringLiteral("Automatic"), Color::calibratedWhite(0.7, 1), {}},
        {2, QStringLiteral("From Photo"), Color::calibratedRGB(0.6, 0.3, 0.2, 1), {}}};
    specialWell->setSpecialColors(specials);
    specialWell->selectSpecialColor(specials[1]);
    pickerIn(page, 530, 0, specialWell);

    auto *band = new VXLinearGradientView(page);
    band->setGeometry(600, 370, 180, 23);
    return page;
}
