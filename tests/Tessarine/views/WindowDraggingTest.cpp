#include "ViewEvents.h"

#include "Tessarine/views/VXVisualGuide.h"
#include "Tessarine/views/VXWindowDraggingImageView.h"
#include "Tessarine/views/VXWindowDraggingSplitView.h"
#include "Tessarine/views/VXWindowDraggingTableView.h"
#include "Tessarine/views/VXWindowDraggingView.h"
#include "Tessarine/foundation/WindowMove.h"

#include "platform/appkit/Window.h"

#include <gtest/gtest.h>

using namespace Tessarine;

namespace {

// A shown window whose move requests are counted instead of reaching the window system.
class WindowDraggingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowMove::setHandler([this](QWidget *moved) {
            EXPECT_EQ(moved, &window);
            ++moves;
            return true;
        });
        window.resize(300, 200);
    }
    void TearDown() override { WindowMove::setHandler({}); }

    platform::appkit::Window window{platform::appkit::Window::Style::Document};
    int moves = 0;
};

TEST_F(WindowDraggingTest, APressOnADraggingViewMovesTheWindowUnlessItIsTurnedOff)
{
    auto *plain = new VXWindowDraggingView(&window);
    plain->setGeometry(0, 0, 100, 100);
    auto *image = new VXWindowDraggingImageView(&window);
    image->setGeometry(100, 0, 100, 100);
    window.show();

    ViewEvents::press(plain, QPointF(10, 10));
    ViewEvents::release(plain, QPointF(10, 10));
    EXPECT_EQ(moves, 1);
    ViewEvents::press(image, QPointF(10, 10));
    ViewEvents::drag(image, QPointF(30, 30));
    ViewEvents::release(image, QPointF(30, 30));
    EXPECT_EQ(moves, 2);

    plain->setDragsWindow(false);
    EXPECT_FALSE(plain->mouseDownCanMoveWindow());
    ViewEvents::press(plain, QPointF(10, 10));
    ViewEvents::release(plain, QPointF(10, 10));
    EXPECT_EQ(moves, 2) << "a plain view keeps the press";
}

TEST_F(WindowDraggingTest, TablesAndSplitViewsMoveTheWindowFromTheirBackgroundOnly)
{
    auto *split = new VXWindowDraggingSplitView(&window);
    split->setGeometry(0, 0, 300, 200);
    split->setVertical(true);
    split->addArrangedSubview(new QWidget);
    split->addArrangedSubview(new QWidget);
    split->setPosition(150, 0);
    window.show();

    const QPointF divider = split->dividerRect(0).center();
    ViewEvents::press(split, divider);
    ViewEvents::drag(split, divider + QPointF(20, 0));
    ViewEvents::release(split, divider + QPointF(20, 0));
    EXPECT_EQ(moves, 0) << "the divider still moves";
    EXPECT_NEAR(split->positionOfDivider(0), 170, 1);

    auto *table = new VXWindowDraggingTableView(&window);
    table->setGeometry(0, 0, 300, 200);
    table->show();
    ViewEvents::press(table, QPointF(100, 150));
    ViewEvents::release(table, QPointF(100, 150));
    EXPECT_EQ(moves, 1) << "below the rows of an empty table";
}

TEST(VisualGuide, TheRectFollowsTheView)
{
    QWidget view;
    view.resize(40, 30);
    const VXVisualGuide guide(&view, QStringLiteral("Drop photos here"), Qt::yellow);
    EXPECT_EQ(guide.rect(), QRectF(0, 0, 40, 30));
    view.resize(70, 20);
    EXPECT_EQ(guide.rect(), QRectF(0, 0, 70, 20));
    EXPECT_EQ(guide.text(), QStringLiteral("Drop photos here"));
    EXPECT_EQ(guide.color(), QColor(Qt::yellow));
}

}  // namespace
