/*
 * Tests the info panel that a hovered button opens, and a box whose outline grows a tab around its
 * title. The button passes its texts to fields held by its hover controller, shows the
 * controller's panel on entering the hover state, and loses it again when the track view receives
 * a Leave event. The box test moves the title and reads the edge and outline that result.
 */
#include "library/panels/InterfaceKitClasses.h"
#include "library/panels/VXHoverWindowController.h"
#include "library/panels/VXInfoHoverButton.h"
#include "library/views/VXShapedBox.h"

#include "platform/appkit/InterfaceLoader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace {

TEST(HoverWindow, InterfaceFileLoadsAndTheInfoTextsLiveInItsFields)
{
    registerInterfaceKitClasses();
    for (const char *name : {"VXButton", "VXDragButton", "VXPopupButton", "VXInfoHoverButton", "VXToolBarButton",
                             "VXSymbolButton", "VXLabel", "VXToolBarView", "VXShapedBox"})
        EXPECT_TRUE(platform::appkit::InterfaceLoader::isRegistered(QString::fromLatin1(name))) << name;

    VXInfoHoverButton button;
    // The fields come from the interface file, so a null pointer here shows that the panel was not
    // built from it. The test stops before using them.
    ASSERT_NE(button.hoverWC().titleTF(), nullptr);
    ASSERT_NE(button.hoverWC().descriptionTF(), nullptr);
    button.setInfoTitle(QStringLiteral("Layers"));
    EXPECT_EQ(button.infoTitle(), QStringLiteral("Layers"));

    // The description sets the panel's height: its wrapped height at 200 points, 20, 10, the image, 4.
    button.setInfoDescription(QStringLiteral("Short"));
    // Kept for the last comparison: the height formula alone would also hold if the longer text
    // did not make the panel taller.
    const int shortHeight = button.hoverWC().window()->height();
    button.setInfoDescription(QString(QStringLiteral("A much longer description that wraps over lines. ")).repeated(4));
    VXHoverWindowController &controller = button.hoverWC();
    // The text height can be fractional while a window's height is whole, so it is rounded up
    // before the fixed parts are added.
    const int expected = int(std::ceil(controller.descriptionTF()->preferredHeight())) + 20 + 10
        + controller.imageView()->minimumHeight() + 4;
    EXPECT_EQ(controller.window()->height(), expected);
    EXPECT_GT(expected, shortHeight);
    EXPECT_EQ(controller.window()->width(), 220) << "the width stays";
}

TEST(HoverWindow, HoveringTheButtonShowsThePanelAtItsPlaceAndLeavingThePanelClosesIt)
{
    QWidget window;
    window.resize(400, 300);
    auto *button = new VXInfoHoverButton(&window);
    button->setFrame(QRectF(50, 60, 24, 24));
    button->setInfoDescription(QStringLiteral("Tilts the placeholder in depth. Drag the handle to turn it; hold Shift for finer steps."));
    window.show();
    // Visibility and mapped positions are read below, so the window must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    button->setButtonState(VXButton::hoverState);
    VXHoverWindowController &controller = button->hoverWC();
    QWidget *panel = controller.window();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(controller.isTracking());
    // The panel is placed so that its image view, and not its own corner, covers the button's top
    // left corner.
    EXPECT_EQ(controller.imageView()->mapTo(&window, QPoint()), QPoint(50, 60));
    // Showing again only moves it.
    button->move(80, 90);
    // Passing through the normal state makes the next hover a change of state again.
    button->setButtonState(VXButton::normalState);
    button->setButtonState(VXButton::hoverState);
    EXPECT_EQ(controller.imageView()->mapTo(&window, QPoint()), QPoint(80, 90));

    QEvent leave(QEvent::Leave);
    // Sent directly to the view that tracks the pointer, as no real pointer moves in this test.
    QCoreApplication::sendEvent(controller.trackView(), &leave);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(controller.isTracking());
}

TEST(ShapedBox, TheTabFollowsTheTitleViewToTheNearerEdge)
{
    VXShapedBox box;
    box.resize(200, 100);
    EXPECT_EQ(box.cornerRadius(), 4);
    auto *title = new QWidget(&box);
    title->setGeometry(60, 0, 80, 20);  // at the top (y down)
    box.setTitleView(title);
    box.show();
    EXPECT_EQ(box.edge(), VXShapedBox::upperEdge);
    // y up: the title spans 80 to 100; the box's top line is at 80 and the tab rises above it.
    QPainterPath outline = box.boxWithDistance(0);
    // The three points probe the tab, the empty space beside it and the body of the box.
    EXPECT_TRUE(outline.contains(QPointF(100, 90)));
    EXPECT_FALSE(outline.contains(QPointF(20, 90)));
    EXPECT_TRUE(outline.contains(QPointF(20, 50)));

    // Now 80 to 100 from the top, or 0 to 20 with y up. The title is not set again, so the box
    // must work out the nearer edge from its present position.
    title->move(60, 80);
    EXPECT_EQ(box.edge(), VXShapedBox::lowerEdge);
    outline = box.boxWithDistance(0);
    EXPECT_TRUE(outline.contains(QPointF(100, 10)));
    EXPECT_FALSE(outline.contains(QPointF(20, 10)));
    EXPECT_TRUE(outline.contains(QPointF(20, 50)));
}

}  // namespace
