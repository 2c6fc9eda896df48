#include "Tessarine/foundation/CollectionUtilities.h"

#include <gtest/gtest.h>

using namespace Tessarine;

TEST(CollectionUtilities, MergingAddingAndFindingKeysLeaveTheReceiverAlone)
{
    const QMap<QString, int> base{{"a", 1}, {"b", 2}};
    EXPECT_EQ(mergeIn(base, {}), base);
    EXPECT_EQ(mergeIn(base, {{"b", 20}, {"c", 3}}), (QMap<QString, int>{{"a", 1}, {"b", 20}, {"c", 3}}));
    EXPECT_EQ(adding(base, 5, QStringLiteral("a")), (QMap<QString, int>{{"a", 5}, {"b", 2}}));
    EXPECT_EQ(base, (QMap<QString, int>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(keyForValue(base, 2), QStringLiteral("b"));
    EXPECT_EQ(keyForValue(base, 7), std::nullopt);

    QMap<QString, QString> left{{"x", "1"}, {"y", "2"}};
    left += {};
    EXPECT_EQ(left, (QMap<QString, QString>{{"x", "1"}, {"y", "2"}}));
    left += {{"y", "20"}, {"z", "3"}};
    EXPECT_EQ(left, (QMap<QString, QString>{{"x", "1"}, {"y", "20"}, {"z", "3"}}));
}

TEST(CollectionUtilities, PointsAndSizesComeFromValuesOrText)
{
    const QPointF fallback(7, 8);
    const struct {
        QVariant stored;
        QPointF expected;
    } cases[] = {
        {QPointF(1, 2), {1, 2}},
        {QStringLiteral("12;-3.5"), {12, -3.5}},
        {QStringLiteral("12"), {12, 0}},
        {QStringLiteral("a;b"), {0, 0}},
        {42, fallback},  // a number is neither a point nor text
    };
    for (const auto &entry : cases) {
        const QVariantMap map{{"p", entry.stored}};
        EXPECT_EQ(pointForKey(map, "p", fallback), entry.expected) << entry.stored.toString().toStdString();
    }
    EXPECT_EQ(pointForKey({}, "p", fallback), fallback);
    EXPECT_EQ(sizeForKey({{"s", QStringLiteral("640;480")}}, "s", {}), QSizeF(640, 480));
    EXPECT_EQ(sizeForKey({{"s", QSizeF(3, 4)}}, "s", {}), QSizeF(3, 4));
    EXPECT_EQ(sizeForKey({{"s", true}}, "s", QSizeF(1, 1)), QSizeF(1, 1));
}

TEST(CollectionUtilities, JoinKeepsBaseOrderAndAddsOnlyNewElements)
{
    using List = QList<int>;
    using Maybe = std::optional<List>;
    const struct {
        Maybe base, add, remove;
        List expected;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, {}},
        {std::nullopt, List{1, 1}, List{1}, {1, 1}},  // without a base the additions stand as given
        {List{1, 2, 2, 3}, List{3, 4, 4}, List{2}, {1, 3, 4}},
        {List{1, 1, 2}, std::nullopt, std::nullopt, {1, 1, 2}},
        {List{1, 2}, std::nullopt, List{1, 2}, {}},
    };
    for (const auto &entry : cases)
        EXPECT_EQ(join(entry.base, entry.add, entry.remove), entry.expected);
}

TEST(CollectionUtilities, AddedAndRemovedListEveryOccurrence)
{
    const auto [added, removed] = addedAndRemoved(QList<int>{1, 2, 2, 3}, QList<int>{3, 4});
    EXPECT_EQ(added, (QList<int>{1, 2, 2}));
    EXPECT_EQ(removed, (QList<int>{4}));
    const auto same = addedAndRemoved(QList<int>{1, 2}, QList<int>{2, 1});
    EXPECT_TRUE(same.first.isEmpty());
    EXPECT_TRUE(same.second.isEmpty());
}
