// The colour picker with forty swatches, added through the add cell: three rows in sight, the
// scroller beside them and the add cell at the end, scrolled into sight.
#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/colour/VXColorCollectionViewController.h"
#include "Tessarine/colour/VXColorPickerController.h"
#include "Tessarine/colour/VXColorWell.h"

#include "platform/appkit/View.h"
#include "platform/foundation/UserDefaults.h"

#include <QColor>
#include <QColorSpace>

using namespace Tessarine;
using platform::foundation::Color;

QWidget *colourPickerSwatches()
{
    registerColourClasses();
    // A list of the page's own, started afresh.
    const QString key = QStringLiteral("ScreenshotSwatches");
    platform::foundation::UserDefaults::standard().setObject({}, key);
    auto *page = new platform::appkit::View;
    page->setAutoFillBackground(true);
    auto *picker = new VXColorPickerController(key, QColorSpace(QColorSpace::SRgb));
    picker->setParent(page);
    QWidget *view = picker->view();
    view->setParent(page);
    view->move(10, 10);
    if (VXColorCollectionViewController *swatches = picker->colorCollectionController()) {
        for (int added = 0; added < 40; ++added) {
            const QColor hue = QColor::fromHsvF(added / 40.0, 0.7, 0.9);
            picker->setColor(Color::calibratedRGB(hue.redF(), hue.greenF(), hue.blueF(), 1));
            swatches->selectItem(int(swatches->colors().size()));
        }
    }
    page->resize(view->width() + 20, view->height() + 20);
    platform::foundation::UserDefaults::standard().setObject({}, key);
    return page;
}
