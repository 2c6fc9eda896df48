// The picture catalogue opened in the document window at its least width: it slides out beside
// the canvas and the tool bar, which stay whole and clickable while it is open.

#include "ActiveWoodTableFixture.h"
#include "MenuChoice.h"

#include "library/interface/VXChildSupportWindow.h"
#include "library/panels/VXImageCatalog.h"
#include "library/panels/VXWindowDrawer.h"
#include "support/VisibleClick.h"

using namespace applicationtest;

namespace {

class PictureCatalogueRoomTest : public ActiveWoodTableFixture {};

}  // namespace

TEST_F(PictureCatalogueRoomTest, AtTheLeastWidthTheCatalogueCoversNeitherCanvasNorToolBar)
{
    window->resize(window->minimumSize());
    settleEvents();
    clickOnCanvas(negative);
    chooseFromMenu(window, QStringLiteral("menuInsert"), menuItem(QStringLiteral("actionImageCatalog")), 2);
    VXWindowDrawer *drawer = VXImageCatalog::sharedImageCatalog().windowDrawer();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([drawer] { return drawer->isOpen() && drawer->drawerWindow()->isVisible(); }));
    // Slid out to its whole width.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([drawer] {
        return drawer->drawerWindow()->width() == VXImageCatalog::sharedImageCatalog().view()->width();
    }));
    settleEvents(2);
    EXPECT_TRUE(isWhollyVisible(theme->canvasView())) << "the catalogue covers the canvas";
    for (const char *name : {"addImageButton", "addTextButton", "addObjectButton", "addWatermarkButton", "openCloseButton"}) {
        auto *button = window->findChild<QWidget *>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        if (button->isVisible()) {
            EXPECT_TRUE(isWhollyVisible(button)) << name;
        }
    }
    EXPECT_TRUE(isClickable(window->findChild<QWidget *>(QStringLiteral("openCloseButton"))));
}
