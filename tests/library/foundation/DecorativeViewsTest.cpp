#include "library/views/VXArrowView.h"
#include "library/views/VXGlassView.h"
#include "library/views/VXTabView.h"
#include "library/views/VXTestView.h"

#include "DrawnView.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

QList<QPointF> corners(const QPainterPath &path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

TEST(ArrowView, AnElbowFromARightHeadToAnUpHead)
{
    VXArrowView arrow;
    arrow.resize(120, 80);
    arrow.setFromPoint({10, 10});
    arrow.setFromDirection(3);
    arrow.setToPoint({100, 50});
    arrow.setToDirection(0);
    arrow.setHeadSize({6, 8});

    // One bend (both control points lie on it).
    EXPECT_EQ(corners(arrow.linePath()), QList<QPointF>({{2, 10}, {100, 10}, {100, 58}}));

    const QPainterPath startHead = arrow.headPath(arrow.fromPoint(), 3);
    EXPECT_NEAR(startHead.boundingRect().left(), 2, 1e-9);
    EXPECT_NEAR(startHead.boundingRect().right(), 10, 1e-9);
    EXPECT_NEAR(startHead.elementAt(0).x, 10, 1e-9) << "tip at the point";
    EXPECT_NEAR(startHead.elementAt(0).y, 10, 1e-9);
    const QPainterPath endHead = arrow.headPath(arrow.toPoint(), 0);
    EXPECT_NEAR(endHead.boundingRect().top(), 50, 1e-9);
    EXPECT_NEAR(endHead.boundingRect().bottom(), 58, 1e-9);
    EXPECT_EQ(QPointF(endHead.elementAt(0)), QPointF(100, 58));
    EXPECT_TRUE(arrow.headPath(arrow.toPoint(), 4).isEmpty()) << "4 or more: no head";

    const QImage image = drawnView(arrow);
    EXPECT_GT(qAlpha(image.pixel(50, 80 - 10 - 1)), 0) << "the white line is drawn, y up";
}

TEST(ArrowView, TwoSidewaysEndsBendTwiceAtTheCentreLine)
{
    VXArrowView arrow;
    arrow.resize(200, 100);
    arrow.setFromPoint({10, 20});
    arrow.setFromDirection(1);
    arrow.setToPoint({190, 80});
    arrow.setToDirection(5);
    EXPECT_EQ(arrow.center(), QPointF(100, 50)) << "the default centre is the middle";
    EXPECT_EQ(corners(arrow.linePath()), QList<QPointF>({{10, 20}, {100, 20}, {100, 80}, {190, 80}}));
    arrow.setCenter({40, -1});
    EXPECT_EQ(arrow.center(), QPointF(40, 50));
    arrow.setCurved(true);
    EXPECT_EQ(arrow.linePath().elementAt(1).type, QPainterPath::CurveToElement);
}

TEST(TabView, TheDefaultTabRunsOutAtTheTopAndGlowsOnTheOtherSides)
{
    VXTabView tab;
    tab.resize(100, 40);
    EXPECT_EQ(tab.tabRect(), QRectF(3, 3, 94, 40)) << "3 past the top edge, 3 inside elsewhere";
    const QImage image = drawnView(tab);
    EXPECT_EQ(image.pixel(50, 0), qRgba(255, 255, 255, 255)) << "white right up to the top edge";
    for (QPoint glow : {QPoint(1, 20), QPoint(98, 20), QPoint(50, 38)}) {
        const QRgb pixel = image.pixel(glow);
        EXPECT_GT(qAlpha(pixel), 0) << glow.x() << "," << glow.y();
        EXPECT_GT(qBlue(pixel), qRed(pixel)) << "blue glow";
    }
    tab.setPosition(VXTabView::Bottom | VXTabView::Left);
    EXPECT_EQ(tab.tabRect(), QRectF(-3, -3, 100, 40));
}

TEST(PlainFills, TestViewAndGlassPane)
{
    VXTestView test;
    test.resize(10, 10);
    const QRgb green = drawnView(test).pixel(5, 5);
    EXPECT_NEAR(qAlpha(green), 0.3 * 255, 1);
    EXPECT_EQ(qRed(green), 0);

    VXGlassView glass;
    glass.resize(10, 100);
    const QImage image = drawnView(glass);
    const int low = qRed(image.pixel(5, 99));
    const int middle = qRed(image.pixel(5, 45));
    const int high = qRed(image.pixel(5, 2));
    EXPECT_NEAR(low, 0.15 * 255, 2) << "white at 0.15 over black at the bottom";
    EXPECT_LT(middle, 6) << "clear just below the edge at 0.6";
    EXPECT_NEAR(high, 0.15 * 255, 2);
    EXPECT_EQ(qAlpha(image.pixel(5, 45)), 255);
}

}  // namespace
