// The swatch grid: six swatches (one half transparent, over the checkerboard) and the add cell,
// in two rows. The swatches are added through the add cell, so nothing is stored.
#include "Tessarine/colour/NSColor+Name.h"
#include "Tessarine/colour/VXColorCollectionViewController.h"

#include "platform/appkit/View.h"

using namespace Tessarine;
using platform::foundation::Color;

namespace {

struct SwatchSource : VXColorCollectionViewControllerDelegate {
    void controllerDidSelect(VXColorCollectionViewController *, const Color &) override {}
    std::optional<Color> colorForController(VXColorCollectionViewController *) override { return next; }
    Color next;
};

}  // namespace

QWidget *colourSwatches()
{
    auto *page = new platform::appkit::View;
    page->resize(120, 70);
    page->setAutoFillBackground(true);

    auto *grid = new platform::appkit::View(page);
    grid->setGeometry(12, 12, 95, 20);
    auto *controller = new VXColorCollectionViewController(page);
    controller->setCollectionView(grid);
    SwatchSource source;
    controller->setDelegate(&source);
    for (const char *name : {"0.95 0.3 0.2 1.0", "1.0 0.85 0.2 1.0", "0.3 0.75 0.35 1.0", "0.2 0.6 0.9 0.5",
                             "0.3 0.1 0.5 1.0", "0.5 0.5 0.5 1.0"}) {
        source.next = NSColorExtension::colorWithName(QLatin1String(name));
        controller->selectItem(int(controller->colors().size()));
    }
    controller->setDelegate(nullptr);
    return page;
}
