#include "Tessarine/colour/VXColorCapsule.h"
#include "Tessarine/colour/VXHoverColorView.h"
#include "Tessarine/colour/VXPaletteColorView.h"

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
