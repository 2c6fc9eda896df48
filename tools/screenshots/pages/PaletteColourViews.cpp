// The palette colour views: square and pill fills, a hover view at rest and hovered, a capsule,
// and an icon tinted in the accent and in the secondary accent.
#include "Tessarine/colour/VXColorCapsule.h"
#include "Tessarine/colour/VXColorImageView.h"
#include "Tessarine/colour/VXHoverColorView.h"
#include "Tessarine/colour/VXPaletteColorView.h"

#include "Tessarine/foundation/ImageDrawing.h"

#include "platform/appkit/View.h"

using namespace Tessarine;

QWidget *paletteColourViews()
{
    auto *page = new platform::appkit::View;
    page->resize(510, 70);
    page->setAutoFillBackground(true);

    auto *square = new VXPaletteColorView(page);
    square->setGeometry(10, 20, 60, 30);
    square->setColorName(QStringLiteral("controlAccent"));

    auto *pill = new VXPaletteColorView(page);
    pill->setGeometry(90, 20, 60, 30);
    pill->setCornerRadius(VXPaletteColorView::automaticRadius);
    pill->setColorName(QStringLiteral("secondaryUIAccent"));

    for (int i = 0; i < 2; ++i) {
        auto *hover = new VXHoverColorView(page);
        hover->setGeometry(170 + 80 * i, 20, 60, 30);
        hover->setCornerRadius(6);
        hover->setColorName(QStringLiteral("shadedBackground"));
        hover->setHoverColorName(QStringLiteral("controlAccent"));
        hover->setHovered(i == 1);
    }

    auto *capsule = new VXColorCapsule(page);
    capsule->setGeometry(330, 20, 80, 30);

    for (int i = 0; i < 2; ++i) {
        auto *icon = new VXColorImageView(page);
        icon->setGeometry(425 + 40 * i, 20, 30, 30);
        icon->setImageScaling(VXColorImageView::ImageScaling::ProportionallyUpOrDown);
        icon->setImage(imageOrEmpty(QStringLiteral("ColorStopDelete")));
        icon->setUseSecondaryAccent(i == 1);
    }
    return page;
}
