// A colour well with the colour profile "sRGB", clicked: the picker popover of that profile opens
// above it.
#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/colour/VXColorWell.h"

#include "platform/appkit/View.h"

#include <QTimer>

using namespace Tessarine;
using platform::foundation::Color;

QWidget *profileWellPopover()
{
    registerColourClasses();
    auto *page = new platform::appkit::View;
    page->resize(300, 460);
    page->setAutoFillBackground(true);
    auto *well = new VXColorWell(page);
    well->setGeometry(128, 420, 44, 23);
    well->setIccProfileName(QStringLiteral("sRGB"));
    well->setColor(Color::calibratedRGB(0.2, 0.55, 0.9, 1));
    // Once the page is shown, as a click on the well does.
    QTimer::singleShot(0, well, [well] { well->activate(true); });
    return page;
}
