#include "Tessarine/colour/VXColorCapsule.h"
#include "Tessarine/colour/VXHoverColorView.h"
#include "Tessarine/colour/VXPaletteColorView.h"

#include <QCursor>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Tessarine;

namespace {

struct HoverRecorder : VXHoverColorViewDelegate {
    QList<bool> calls;
    void hoverView(VXHoverColorView *, bool isHovered) override { calls.append(isHovered); }
};

}  // namespace

TEST(PaletteColourViewsTest, CornerRadii)
{
    VXPaletteColorView view;
    view.resize(40, 20);
    EXPECT_DOUBLE_EQ(view.effectiveRadius(), 0);
    view.setCornerRadius(VXPaletteColorView::automaticRadius);
    EXPECT_DOUBLE_EQ(view.effectiveRadius(), 10);

    VXColorCapsule capsule;
    capsule.resize(40, 20);
    EXPECT_EQ(capsule.outlineRect(), QRectF(0.5, 0.5, 39, 19));
    EXPECT_DOUBLE_EQ(capsule.outlineRadius(), 9.5);
}

TEST(PaletteColourViewsTest, HoveringTellsTheDelegateAndEndsOffTheWindow)
{
    VXHoverColorView view;
    view.resize(40, 20);
    HoverRecorder recorder;
    view.setDelegate(&recorder);
    view.setHovered(false);
    view.setHovered(false);
    EXPECT_EQ(recorder.calls, QList<bool>({false, false}));  // every assignment is told

    view.show();
    view.setHovered(true);
    view.hide();  // leaving the window ends the hover
    EXPECT_FALSE(view.hovered());
    EXPECT_EQ(recorder.calls.back(), false);
}

TEST(PaletteColourViewsTest, RebuiltTrackingFindsThePointerWithoutAnEvent)
{
    QWidget window;
    window.resize(100, 60);
    auto *view = new VXHoverColorView(&window);
    view->setGeometry(10, 10, 40, 20);
    window.show();
    HoverRecorder recorder;
    view->setDelegate(&recorder);
    QSignalSpy changes(view, &VXHoverColorView::hoveredChanged);

    QCursor::setPos(view->mapToGlobal(QPoint(20, 10)));
    if (view->mapFromGlobal(QCursor::pos()) != QPoint(20, 10))
        GTEST_SKIP() << "this platform does not move the pointer";
    view->updateTrackingAreas();
    EXPECT_TRUE(view->hovered());
    EXPECT_EQ(recorder.calls, QList<bool>{true});
    view->updateTrackingAreas();  // still inside: told nothing again
    EXPECT_EQ(recorder.calls.size(), 1);

    QCursor::setPos(view->mapToGlobal(QPoint(80, 10)));
    view->updateTrackingAreas();
    EXPECT_FALSE(view->hovered());
    EXPECT_EQ(changes.count(), 2);
}
