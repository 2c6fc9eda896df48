#include "platform/controls/ScrollView.h"
#include "platform/controls/StackView.h"

#include <QApplication>

#include <gtest/gtest.h>

using platform::controls::ScrollView;
using platform::controls::StackView;

// A long stack in a scroll view keeps only the views in or near sight in the widget tree.
TEST(StackViewSightTest, ViewsOutOfSightLeaveTheTreeAndComeBackWhenScrolledTo)
{
    QWidget window;
    window.resize(200, 100);
    auto *scroll = new ScrollView(&window);
    scroll->setGeometry(0, 0, 200, 100);
    auto *stack = new StackView;
    stack->setSpacing(0);
    scroll->setDocumentView(stack);
    stack->setDetachesViewsOutOfSight(true);
    std::vector<QWidget *> views;
    for (int i = 0; i < 100; ++i) {
        auto *view = new QWidget;
        view->setFixedHeight(20);
        stack->addView(view, StackView::Gravity::Top, StackView::Change::Animated);
        views.push_back(view);
    }
    stack->resize(200, 2000);
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(stack->views(StackView::Gravity::Top).size(), 100);
    // In sight: the first 100 points, with a screenful beyond (rows 0…9 and their neighbours).
    EXPECT_TRUE(stack->isAttached(views[0]));
    EXPECT_TRUE(stack->isAttached(views[9]));
    EXPECT_FALSE(stack->isAttached(views[50]));
    EXPECT_EQ(views[50]->parentWidget(), nullptr);
    EXPECT_EQ(views[50]->geometry(), QRect(0, 1000, 200, 20));  // placed even while away

    scroll->scrollBy(QPointF(0, 990));
    QApplication::processEvents();
    EXPECT_TRUE(stack->isAttached(views[50]));
    EXPECT_TRUE(views[50]->isVisible());
    EXPECT_FALSE(stack->isAttached(views[0]));

    // A view hidden by its owner stays hidden, and a removed one never comes back.
    views[51]->hide();
    stack->removeView(views[52]);
    scroll->scrollBy(QPointF(0, -990));
    QApplication::processEvents();
    scroll->scrollBy(QPointF(0, 990));
    QApplication::processEvents();
    EXPECT_TRUE(views[51]->isHidden());
    EXPECT_EQ(views[52]->parentWidget(), nullptr);
    delete views[52];

    // Turned off, every view is in the tree again.
    stack->setDetachesViewsOutOfSight(false);
    EXPECT_TRUE(stack->isAttached(views[99]));
}
