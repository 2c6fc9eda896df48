// The gradient stop editor: a plain white-to-black editor, and one of four stops with its
// interior stop selected (marker and delete badge).
#include "Tessarine/colour/VXGradientPicker.h"

#include "platform/appkit/View.h"

using namespace Tessarine;
using platform::foundation::Color;

QWidget *gradientStopEditor()
{
    auto *page = new platform::appkit::View;
    page->resize(440, 60);
    page->setAutoFillBackground(true);

    auto *plain = new VXGradientPicker(page);
    plain->setGeometry(10, 17, 200, 27);

    auto *selected = new VXGradientPicker(page);
    selected->setGeometry(230, 17, 200, 27);
    selected->setGradient({{0, Color::calibratedRGB(0.95, 0.3, 0.2, 1)},
                           {0.35, Color::calibratedRGB(1, 0.85, 0.2, 1)},
                           {0.7, Color::calibratedRGB(0.2, 0.6, 0.9, 0.6)},
                           {1, Color::calibratedRGB(0.3, 0.1, 0.5, 1)}});
    selected->setSelectedIndex(2);
    return page;
}
