#include "GeometryTestSupport.h"

#include "Tessarine/foundation/GeometryOperators.h"
#include "Tessarine/foundation/ScalarOperations.h"
#include "platform/foundation/PropertyList.h"

#include <cmath>

using namespace Tessarine;

TEST(GeometryOperators, WorkComponentwise)
{
    EXPECT_TRUE(samePoint(QPointF(2, 3) * QPointF(4, 5), QPointF(8, 15)));
    EXPECT_TRUE(samePoint(QPointF(8, 15) / QPointF(4, 5), QPointF(2, 3)));
    EXPECT_TRUE(samePoint(QPointF(2, 3) * QSizeF(4, 5), QPointF(8, 15)));
    EXPECT_TRUE(samePoint(QPointF(8, 15) / QSizeF(4, 5), QPointF(2, 3)));
    EXPECT_EQ(dot(QPointF(1, 2), QPointF(3, 4)), 11);
    EXPECT_TRUE(sameSize(QSizeF(2, 3) + 1.0, QSizeF(3, 4)));
    EXPECT_TRUE(sameSize(QSizeF(2, 3) * QSizeF(2, 2), QSizeF(4, 6)));
    EXPECT_TRUE(sameSize(QSizeF(4, 6) / QSizeF(2, 3), QSizeF(2, 2)));

    EXPECT_TRUE(sameRect(QRectF(1, 2, 3, 4) + QPointF(1, 1), QRectF(2, 3, 3, 4)));
    EXPECT_TRUE(sameRect(QRectF(1, 2, 3, 4) - QPointF(1, 1), QRectF(0, 1, 3, 4)));
    EXPECT_TRUE(sameRect(QRectF(1, 2, 3, 4) * 2.0, QRectF(2, 4, 6, 8)));
    EXPECT_TRUE(sameRect(QRectF(1, 2, 3, 4) * QSizeF(2, 10), QRectF(2, 20, 6, 40)));
    // Division by a size takes the width and height as absolute values.
    EXPECT_TRUE(sameRect(QRectF(-4, 6, -8, 12) / QSizeF(2, 3), QRectF(-2, 2, 4, 4)));
    QRectF sum(1, 1, 1, 1);
    sum += QRectF(1, 2, 3, 4);
    EXPECT_TRUE(sameRect(sum, QRectF(2, 3, 4, 5)));
}

TEST(GeometryOperators, CompareSizesOnBothSidesAtOnce)
{
    EXPECT_TRUE(QSizeF(1, 1) < QSizeF(2, 2));
    EXPECT_FALSE(QSizeF(1, 3) < QSizeF(2, 2));
    EXPECT_FALSE(QSizeF(3, 1) > QSizeF(2, 2));
    EXPECT_TRUE(QSizeF(2, 2) <= QSizeF(2, 2));
    EXPECT_FALSE(QSizeF(2, 3) >= QSizeF(3, 2));
}

TEST(GeometryOperators, RoundHalvesAwayFromZero)
{
    EXPECT_TRUE(sameSize(round(QSizeF(2.5, -2.5)), QSizeF(3, -3)));
    EXPECT_TRUE(samePoint(round(QPointF(0.5, -1.5)), QPointF(1, -2)));
    EXPECT_TRUE(sameRect(round(QRectF(0.5, 1.49, 2.5, -0.5)), QRectF(1, 1, 3, -1)));
    EXPECT_TRUE(sameSize(ceil(QSizeF(1.1, -1.1)), QSizeF(2, -1)));
    EXPECT_TRUE(samePoint(round(QPointF(14, -15), 10), QPointF(10, -20)));
    EXPECT_TRUE(samePoint(min(QPointF(1, 5), QPointF(2, 3)), QPointF(1, 3)));
    EXPECT_TRUE(sameSize(max(QSizeF(1, 5), QSizeF(2, 3)), QSizeF(2, 5)));
}

TEST(PointOperations, MeasureAndTurn)
{
    EXPECT_EQ(length(QPointF(3, 4)), 5);
    EXPECT_EQ(distance(QPointF(1, 1), QPointF(4, 5)), 5);
    EXPECT_TRUE(samePoint(normed(QPointF(3, 4)), QPointF(0.6, 0.8)));
    EXPECT_TRUE(samePoint(normed(QPointF(0, 0)), QPointF(0, 0)));  // no direction, no nan
    EXPECT_DOUBLE_EQ(angle(QPointF(0, 2)), pi / 2);
    EXPECT_TRUE(samePoint(pointWithAngle(pi / 2, 2), QPointF(0, 2), 1e-15));
    EXPECT_TRUE(samePoint(rotateBy(QPointF(1, 0), pi / 2), QPointF(0, 1), 1e-15));  // counter-clockwise
    EXPECT_TRUE(samePoint(orthogonalCW(QPointF(1, 2)), QPointF(2, -1)));
    EXPECT_TRUE(samePoint(orthogonalCCW(QPointF(1, 2)), QPointF(-2, 1)));
    EXPECT_TRUE(samePoint(absolute(QPointF(-1, 2)), QPointF(1, 2)));
    EXPECT_EQ(minComponent(QPointF(3, -1)), -1);
    EXPECT_EQ(maxComponent(QPointF(3, -1)), 3);
    QPointF p(1, 5);
    componentMin(p, QPointF(2, 3));
    EXPECT_TRUE(samePoint(p, QPointF(1, 3)));
    componentMax(p, QPointF(2, 0));
    EXPECT_TRUE(samePoint(p, QPointF(2, 3)));
    EXPECT_TRUE(sameRect(squareWithMargin(QPointF(5, 5), 2), QRectF(3, 3, 5, 5)));
}

TEST(PointOperations, PositiveAngleRunsCounterClockwiseUpTo360)
{
    struct Case { QPointF to; double degrees; };
    const Case cases[] = {{{0, 1}, 90}, {{0, -1}, 270}, {{-1, 0}, 180}, {{1, 0}, 360}, {{1, 1}, 45}};
    for (const Case& c : cases)
        EXPECT_NEAR(positiveAngleTo(QPointF(1, 0), c.to), c.degrees, 1e-12) << c.degrees;
    // Parallel vectors whose cosine rounds just past 1 still give an angle.
    EXPECT_FALSE(std::isnan(positiveAngleTo(QPointF(0.1, 0.3), QPointF(0.1 * 3, 0.3 * 3))));
    EXPECT_FALSE(std::isnan(positiveAngleTo(QPointF(0.1, 0.7), QPointF(-0.1 * 7, -0.7 * 7))));
}

TEST(PointOperations, MapIntoAndOutOfRectangles)
{
    const QRectF rect(10, 20, 100, 50);
    EXPECT_TRUE(samePoint(inRect(QPointF(0.5, 1), rect), QPointF(60, 70)));
    EXPECT_TRUE(samePoint(relativeInRect(QPointF(60, 70), rect), QPointF(0.5, 1)));
    EXPECT_TRUE(samePoint(pointFromRelativePoint(rect, QPointF(0.25, 0)), QPointF(35, 20)));
    EXPECT_TRUE(samePoint(relativePointFromPoint(rect, QPointF(35, 20)), QPointF(0.25, 0)));
}

TEST(PointOperations, RayCrossingExcludesBothEnds)
{
    struct Case { QPointF p; QPointF a; QPointF b; bool left; };
    const Case cases[] = {
        {{0, 0.5}, {1, 0}, {1, 1}, true},
        {{0, 0}, {1, 0}, {1, 1}, false},      // t = 0
        {{0, 1}, {1, 0}, {1, 1}, false},      // t = 1
        {{2, 0.5}, {1, 0}, {1, 1}, false},    // segment lies at smaller x
        {{1, 0.5}, {1, 0}, {1, 1}, false},    // on the segment
        {{0, 0}, {-1, 0}, {5, 0}, false},     // horizontal
        {{0, 0.5}, {1, 1}, {1, 0}, true},     // direction does not matter
    };
    for (const Case& c : cases)
        EXPECT_EQ(isLeftOfLine(c.p, c.a, c.b), c.left) << testing::PrintToString(c.p);
}

TEST(PointText, WritesAndReadsPoints)
{
    EXPECT_EQ(name(QPointF(3, 4.5)), "3.0;4.5");
    EXPECT_EQ(name(QSizeF(640, 480)), "640.0;480.0");
    struct Case { const char* text; std::optional<QPointF> point; };
    const Case cases[] = {
        {"3,4", QPointF(3, 4)}, {"-1.5,1e2", QPointF(-1.5, 100)},
        {"3, 4", std::nullopt}, {"3;4", std::nullopt}, {"1,2,3", std::nullopt}, {",", std::nullopt},
        {"", std::nullopt}, {"3", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto point = pointFromString(QString::fromLatin1(c.text));
        ASSERT_EQ(point.has_value(), c.point.has_value()) << c.text;
        if (point) {
            EXPECT_TRUE(samePoint(*point, *c.point)) << c.text;
        }
    }
    const QString list = "1,2 3,4";
    EXPECT_TRUE(samePoint(*pointFromString(QStringView(list).mid(4)), QPointF(3, 4)));
}

TEST(SizeOperations, MeasureSides)
{
    const QSizeF size(-3, 2);
    EXPECT_EQ(minSide(size), -3);
    EXPECT_EQ(maxSide(size), 2);
    EXPECT_EQ(maxAbsSide(size), 3);
    EXPECT_EQ(area(size), 6);
    EXPECT_EQ(volume(size), -6);
    EXPECT_EQ(distance(QSizeF(1, 1), QSizeF(4, 5)), 5);
    EXPECT_TRUE(sameSize(absolute(size), QSizeF(3, 2)));
    EXPECT_TRUE(sameSize(rotateBy(QSizeF(1, 0), pi), QSizeF(-1, 0), 1e-15));
    EXPECT_TRUE(samePoint(toPoint(QSizeF(1, 2)), QPointF(1, 2)));
    EXPECT_TRUE(sameSize(toSize(QPointF(1, 2)), QSizeF(1, 2)));
}

TEST(SizeOperations, AspectRatioText)
{
    struct Case { QSizeF size; const char* text; };
    const Case cases[] = {
        {{1920, 1080}, "16:9"}, {{1000, 1000}, "1:1"}, {{2.35, 1}, "47:20"},
        {{3.141592653589793, 1}, "3.141592653589793"}, {{4, 0}, "inf"}, {{0, 0}, "nan"},
        {{-4, 3}, "-4:3"}, {{1e300, 1}, "1e+300"},   // beyond 64-bit whole numbers: the ratio itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(aspectRatioString(c.size), QString::fromLatin1(c.text)) << c.text;
}

TEST(SizeOperations, WritingTheAspectRatioSetsTheHeight)
{
    struct Case { QSizeF size; const char* text; QSizeF expected; };
    const Case cases[] = {
        {{1920, 1}, "16:9", {1920, 1080}},
        {{100, 7}, "4", {100, 25}},
        {{100, 7}, "abc", {100, 7}},
        {{100, 7}, "", {100, 7}},
        {{100, 7}, "3:x", {100, 33}},        // an unreadable second part is ignored
        {{100, 7}, "2:1:9", {100, 50}},      // parts after the second are ignored
        {{10.5, 7}, "2", {10.5, 5.25}},      // only a whole width rounds the height
        {{100, 7}, "0", {100, 7}},           // no finite height: unchanged
        {{100, 7}, "4:0", {100, 0}},
    };
    for (const Case& c : cases) {
        QSizeF size = c.size;
        setAspectRatioString(size, QString::fromLatin1(c.text));
        EXPECT_TRUE(sameSize(size, c.expected)) << '"' << c.text << '"';
    }
    QSizeF size(99, 1);
    setAspectRatio(size, 2);
    EXPECT_TRUE(sameSize(size, QSizeF(99, 50)));  // 49.5 rounds away from zero
    EXPECT_EQ(aspectRatio(QSizeF(16, 9)), 16.0 / 9.0);
}

TEST(SizeOperations, FitAndFillRatios)
{
    EXPECT_TRUE(sameSize(fittingRatio(QSizeF(100, 100), 2), QSizeF(100, 50)));
    EXPECT_TRUE(sameSize(fillingRatio(QSizeF(100, 100), 2), QSizeF(200, 100)));
    EXPECT_TRUE(sameRect(crop(QSizeF(100, 100), 0.5), QRectF(25, 0, 50, 100)));
    EXPECT_TRUE(sameRect(center(QSizeF(10, 20), QPointF(0, 0)), QRectF(-5, -10, 10, 20)));
    EXPECT_TRUE(sameRect(centered(QSizeF(10, 20), QSizeF(100, 100)), QRectF(45, 40, 10, 20)));
    EXPECT_TRUE(sameRect(centered(QSizeF(10, 20), QRectF(5, 5, 100, 100)), QRectF(50, 45, 10, 20)));
}

TEST(SizeOperations, ContainsAlongChosenAxes)
{
    const QSizeF size(10, 10);
    const QRectF leftOut(-1, 0, 1, 1);
    EXPECT_TRUE(contains(size, leftOut, SizeAxis::vertical));
    EXPECT_FALSE(contains(size, leftOut, SizeAxis::both));
    EXPECT_FALSE(contains(size, leftOut, SizeAxis::horizontal));
    EXPECT_TRUE(contains(size, leftOut, SizeAxes()));
    EXPECT_TRUE(contains(size, QRectF(0, 0, 10, 10), SizeAxis::both));
    EXPECT_FALSE(contains(size, QRectF(5, 5, 6, 1), SizeAxis::both));
    EXPECT_FALSE(contains(size, QRectF(5, 1, -6, 1), SizeAxis::horizontal));  // runs to x = -1
}

TEST(PointData, RoundTripsThroughABinaryPropertyList)
{
    for (const QPointF& p : {QPointF(3, 4), QPointF(-0.1, 1e300)}) {
        const auto bytes = data(p);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_TRUE(bytes->startsWith("bplist"));
        EXPECT_TRUE(samePoint(*pointFromData(*bytes), p));
    }
    EXPECT_EQ(pointFromData(QByteArray("not a list")), std::nullopt);
    EXPECT_EQ(pointFromData(QByteArray()), std::nullopt);
    using platform::foundation::PropertyList;
    for (const QVariant& other : {QVariant(QVariantList{1.0, 2.0, 3.0}), QVariant(QVariantList{"1", "2"}), QVariant(2.0)})
        EXPECT_EQ(pointFromData(*PropertyList::write(other, PropertyList::Format::Binary)), std::nullopt);
    EXPECT_TRUE(samePoint(*pointFromData(*PropertyList::write(QVariantList{qint64(1), 2.5})), QPointF(1, 2.5)));
}
