#include "platform/controls/LayoutConstraint.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QWidget>

using platform::controls::LayoutConstraint;
using Attribute = LayoutConstraint::Attribute;
using Relation = LayoutConstraint::Relation;

TEST(LayoutConstraintTest, ConstantSizesBecomeTheViewsBoundsAndComeBackOff)
{
    QWidget view;
    view.setMinimumSize(10, 10);
    struct Case {
        Relation relation;
        QSize minimum;
        QSize maximum;
    };
    const Case cases[] = {
        {Relation::Equal, {120, 10}, {120, QWIDGETSIZE_MAX}},
        {Relation::GreaterThanOrEqual, {120, 10}, {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}},
        {Relation::LessThanOrEqual, {10, 10}, {120, QWIDGETSIZE_MAX}},
    };
    for (const Case &c : cases) {
        LayoutConstraint *width = LayoutConstraint::create(&view, Attribute::Width, c.relation, nullptr,
                                                           Attribute::NotAnAttribute, 1, 120);
        ASSERT_NE(width, nullptr);
        width->setActive(true);
        EXPECT_EQ(view.minimumSize(), c.minimum) << int(c.relation);
        EXPECT_EQ(view.maximumSize(), c.maximum) << int(c.relation);
        width->setActive(false);
        EXPECT_EQ(view.minimumSize(), QSize(10, 10));
        EXPECT_EQ(view.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        delete width;
    }

    // Changed while active; a weaker rule only resizes.
    LayoutConstraint *height = LayoutConstraint::create(&view, Attribute::Height, Relation::Equal, nullptr,
                                                        Attribute::NotAnAttribute, 1, 40);
    LayoutConstraint::activate({height});
    height->setConstant(55);
    EXPECT_EQ(view.minimumHeight(), 55);
    EXPECT_EQ(view.maximumHeight(), 55);
    height->setPriority(500);
    EXPECT_EQ(view.minimumHeight(), 10);
    EXPECT_EQ(view.height(), 55);
    EXPECT_EQ(LayoutConstraint::constraints(&view), QList<LayoutConstraint *>{height});
}

TEST(LayoutConstraintTest, WidthFollowsAMultipleOfTheHeight)
{
    QWidget view;
    view.resize(10, 50);
    LayoutConstraint *aspect = LayoutConstraint::create(&view, Attribute::Width, Relation::Equal, &view,
                                                        Attribute::Height, 1.5, 4);
    ASSERT_NE(aspect, nullptr);
    EXPECT_EQ(aspect->multiplier(), 1.5);
    aspect->setActive(true);
    EXPECT_EQ(view.width(), 79);
    view.show();
    view.resize(view.width(), 100);
    EXPECT_EQ(view.width(), 154);
    aspect->setActive(false);
    view.resize(30, 100);
    EXPECT_EQ(view.width(), 30);
}

TEST(LayoutConstraintTest, VisualFormatsPinAViewToItsSuperview)
{
    QWidget superview;
    superview.resize(300, 200);
    auto *view = new QWidget(&superview);
    view->setGeometry(20, 30, 50, 60);
    auto horizontal = LayoutConstraint::constraintsWithVisualFormat("|[stack]|", {{"stack", view}});
    ASSERT_EQ(horizontal.size(), 2);
    LayoutConstraint::activate(horizontal);
    EXPECT_EQ(view->geometry(), QRect(0, 30, 300, 60)) << "only the horizontal edges";
    LayoutConstraint::activate(LayoutConstraint::constraintsWithVisualFormat("V:|[stack]|", {{"stack", view}}));
    EXPECT_EQ(view->geometry(), QRect(0, 0, 300, 200));
    superview.show();
    superview.resize(420, 180);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 420, 180));

    platform::foundation::LogCapture log;
    EXPECT_TRUE(LayoutConstraint::constraintsWithVisualFormat("|-8-[stack]|", {{"stack", view}}).isEmpty());
    EXPECT_TRUE(LayoutConstraint::constraintsWithVisualFormat("|[other]|", {{"stack", view}}).isEmpty());
    EXPECT_EQ(LayoutConstraint::create(view, Attribute::Left, Relation::Equal, &superview, Attribute::Right, 1, 0),
              nullptr);
    EXPECT_EQ(log.lines().size(), 3);
}
