#include "library/interface/VXLayoutTranslationView.h"

#include "platform/animation/Layer.h"
#include "platform/controls/LayoutConstraint.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

namespace animation = platform::animation;

struct GrowCase {
    bool active;
    int mask;
    double expectedWidth;
    double expectedX;
};

class LayoutTranslationGrowth : public ::testing::TestWithParam<GrowCase> {};

TEST_P(LayoutTranslationGrowth, TheChangeIsSharedAmongTheFlexibleParts)
{
    const GrowCase &c = GetParam();
    QWidget superview;
    superview.resize(300, 100);
    auto *view = new VXLayoutTranslationView(&superview);
    view->setFrame(QRectF(0, 20, 100, 50));
    view->setAutoresizingMask(c.mask);
    view->setActive(c.active);
    superview.show();
    superview.resize(400, 100);
    EXPECT_NEAR(view->widthConstraint()->constant(), c.expectedWidth, 0.01) << "the constraint follows the frame";
    EXPECT_EQ(view->width(), qRound(c.expectedWidth));
    EXPECT_EQ(view->x(), int(c.expectedX));
    EXPECT_EQ(view->widthConstraint()->isActive(), c.active);
    EXPECT_DOUBLE_EQ(view->heightConstraint()->constant(), 50);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutTranslationGrowth,
    ::testing::Values(GrowCase{true, animation::WidthSizable, 200, 0},
                      GrowCase{true, animation::WidthSizable | animation::MaxXMargin, 100 + 100.0 / 3, 0},
                      GrowCase{false, animation::WidthSizable | animation::MaxXMargin, 100 + 100.0 / 3, 0},
                      GrowCase{true, animation::MinXMargin, 100, 0},
                      GrowCase{true, 0, 100, 0}));

TEST(LayoutTranslationView, VerticalMarginsCountFromTheBottomAndConstraintsHoldTheSizeWhileActive)
{
    QWidget superview;
    superview.resize(100, 200);
    auto *view = new VXLayoutTranslationView(&superview);
    view->setFrame(QRectF(0, 20, 100, 80));  // bottom margin 100, top margin 20
    view->setAutoresizingMask(animation::MinYMargin);
    view->setActive(true);
    superview.show();
    superview.resize(100, 300);
    EXPECT_EQ(view->geometry(), QRect(0, 20, 100, 80)) << "only the bottom margin grows";
    view->resize(60, 60);
    EXPECT_EQ(view->size(), QSize(100, 80)) << "an active view's size is held by its constraints";
    view->setActive(false);
    view->resize(60, 60);
    EXPECT_EQ(view->size(), QSize(60, 60));
}

}  // namespace
