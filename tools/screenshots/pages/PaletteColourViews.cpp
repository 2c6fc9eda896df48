// The palette colour views: square and pill fills, a hover view at rest and hovered, and a capsule.
#include "Tessarine/colour/VXColorCapsule.h"
#include "Tessarine/colour/VXHoverColorView.h"
#include "Tessarine/colour/VXPaletteColorView.h"

#include "platform/appkit/View.h"

using namespace Tessarine;

QWidget *paletteColourViews()
{
    auto *page = new platform::appkit::View;
    page->resize(420, 70);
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
    return page;
}
