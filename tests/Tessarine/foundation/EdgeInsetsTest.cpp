#include "GeometryTestSupport.h"

#include "Tessarine/foundation/EdgeInsets.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/LogCapture.h"

using namespace Tessarine;

namespace {

testing::AssertionResult sameInsets(const QMarginsF& a, const QMarginsF& b)
{
    if (a.top() == b.top() && a.left() == b.left() && a.bottom() == b.bottom() && a.right() == b.right())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.top() << ", " << a.left() << ", " << a.bottom() << ", " << a.right()
                                       << ") != (" << b.top() << ", " << b.left() << ", " << b.bottom() << ", "
                                       << b.right() << ")";
}

} // namespace

TEST(EdgeInsets, Measures)
{
    const QMarginsF insets = edgeInsets(1, 5, 3, 2);
    EXPECT_EQ(maxMinSide(insets), 2);
    EXPECT_EQ(minSide(insets), 1);
    EXPECT_EQ(maxSide(insets), 5);
    EXPECT_EQ(width(insets), 7);
    EXPECT_EQ(height(insets), 4);
    EXPECT_TRUE(sameSize(size(insets), QSizeF(7, 4)));
    EXPECT_TRUE(sameInsets(max(insets, edgeInsets(2, 0, 4, 1)), edgeInsets(2, 5, 4, 2)));
    EXPECT_TRUE(sameInsets(round(edgeInsets(0.5, -0.5, 1.4, 2.5)), edgeInsets(1, -1, 1, 3)));
    EXPECT_TRUE(sameInsets(2.0 * insets, edgeInsets(2, 10, 6, 4)));
    EXPECT_TRUE(sameInsets(insets - insets, QMarginsF()));
}

TEST(EdgeInsets, DistanceIsTheMeanRelativeDifference)
{
    EXPECT_EQ(distance(edgeInsets(1, 2, 3, 4), edgeInsets(1, 2, 3, 4)), 0);
    EXPECT_EQ(distance(QMarginsF(), edgeInsets(1, 1, 1, 1)), 1);
    EXPECT_EQ(distance(edgeInsets(1, 0, 0, 0), edgeInsets(2, 0, 0, 0)), 0.125);
}

TEST(EdgeInsets, InsetRaisesTheOriginByTheBottomInset)
{
    EXPECT_TRUE(sameRect(inset(QRectF(0, 0, 100, 100), edgeInsets(10, 20, 30, 40)), QRectF(20, 30, 40, 60)));
}

TEST(EdgeInsets, ScaleAndNormByASize)
{
    const QSizeF by(4, 2);
    const QMarginsF normedInsets = normed(edgeInsets(2, 4, 6, 8), by);
    EXPECT_TRUE(sameInsets(normedInsets, edgeInsets(1, 1, 3, 2)));
    EXPECT_TRUE(sameInsets(scaled(normedInsets, by), edgeInsets(2, 4, 6, 8)));
    EXPECT_TRUE(sameInsets(by * normedInsets, edgeInsets(2, 4, 6, 8)));
}

TEST(EdgeInsets, CodedFormRoundTripsAsAList)
{
    const QVariant coded = encode(edgeInsets(1, 2, 3, 4));
    EXPECT_EQ(coded, QVariant(QVariantList{1.0, 2.0, 3.0, 4.0}));
    EXPECT_TRUE(sameInsets(decodeEdgeInsets(coded), edgeInsets(1, 2, 3, 4)));
}

TEST(EdgeInsets, DecodingToleratesShortListsAndOtherShapes)
{
    struct Case { QVariant coded; QMarginsF expected; const char* warning; };
    const Case cases[] = {
        {QVariantList{5}, edgeInsets(5, 0, 0, 0), "Warning: VXEdgeInset Array is too short 1"},
        {QVariantList{5, 6.5, 7}, edgeInsets(5, 6.5, 7, 0), "Warning: VXEdgeInset Array is too short 3"},
        {QVariantList{1, 2, 3, 4, 5}, edgeInsets(1, 2, 3, 4), nullptr},
        {QVariantList{}, QMarginsF(), "Warning: VXEdgeInset cannot be read will be zero"},
        {QVariant(QStringLiteral("1 2 3 4")), QMarginsF(), "Warning: VXEdgeInset cannot be read will be zero"},
        {QVariantList{1, QStringLiteral("2"), 3, 4}, QMarginsF(), "Warning: VXEdgeInset cannot be read will be zero"},
        {QVariant(), QMarginsF(), "Warning: VXEdgeInset cannot be read will be zero"},
        {QVariantMap{{"top", 2}, {"right", 7}}, edgeInsets(2, 0, 0, 7), nullptr},
        {QVariantMap{}, QMarginsF(), nullptr},
    };
    for (const Case& c : cases) {
        platform::foundation::LogCapture log;
        EXPECT_TRUE(sameInsets(decodeEdgeInsets(c.coded), c.expected)) << c.coded.toString().toStdString();
        if (c.warning)
            EXPECT_EQ(log.lines(), QStringList{QString::fromLatin1(c.warning)});
        else
            EXPECT_TRUE(log.lines().isEmpty());
    }
}

TEST(EdgeInsets, DecodingFailsOnASideThatIsNoNumber)
{
    EXPECT_THROW(decodeEdgeInsets(QVariantMap{{"top", 1}, {"left", QStringLiteral("wide")}}),
        platform::foundation::ArchiveError);
}
