#include "Tessarine/foundation/CollectionExtensions.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

using namespace Tessarine;

namespace {
const QStringList abcd{"a", "b", "c", "d"};
}

TEST(CollectionIndexing, SafeAccessOutOfRangeChangesNothing)
{
    QList<int> list{1, 2, 3};
    EXPECT_EQ(elementIfExists(list, -1), std::nullopt);
    EXPECT_EQ(elementIfExists(list, 3), std::nullopt);
    EXPECT_EQ(elementIfExists(list, 2), 3);
    EXPECT_FALSE(setIfExists(list, 9, 3));
    EXPECT_TRUE(setIfExists(list, 9, 0));
    EXPECT_EQ(removeIfExists(list, -1), std::nullopt);
    EXPECT_EQ(removeIfExists(list, 1), 2);
    EXPECT_EQ(list, (QList<int>{9, 3}));
    EXPECT_EQ(popFirst(list), 9);
    EXPECT_EQ(popFirst(list), 3);
    EXPECT_EQ(popFirst(list), std::nullopt);
    EXPECT_EQ(middle(list), std::nullopt);
    EXPECT_EQ(middle(QList<int>{1, 2, 3, 4}), 3);
}

TEST(CollectionIndexing, TypedElementsOfVariantLists)
{
    const QVariantList list{QStringLiteral("2.5"), 7, 2.0, 2.5, QStringLiteral("x"), true, QStringLiteral(" 1")};
    EXPECT_EQ(objectAtIndex<QString>(list, 0), QString("2.5"));
    EXPECT_EQ(objectAtIndex<QString>(list, 1), std::nullopt);
    EXPECT_EQ(objectAtIndex<qint64>(list, 1), 7);
    EXPECT_EQ(objectAtIndex<qint64>(list, 2), 2);
    EXPECT_EQ(objectAtIndex<qint64>(list, 3), std::nullopt);   // not a whole number
    EXPECT_EQ(objectAtIndex<double>(list, 1), 7.0);
    EXPECT_EQ(objectAtIndex<bool>(list, 5), true);
    EXPECT_EQ(objectAtIndex<int>(list, 5), std::nullopt);
    EXPECT_EQ(objectAtIndex<int>(list, 99), std::nullopt);

    EXPECT_EQ(doubleAtIndex(list, 0), 2.5);
    EXPECT_EQ(doubleAtIndex(list, 3), std::nullopt);   // a number, not a text
    EXPECT_EQ(doubleAtIndex(list, 4), std::nullopt);
    EXPECT_EQ(doubleAtIndex(list, 6), std::nullopt);   // nothing may surround the number
    EXPECT_EQ(doubleAtIndex(list, -1), std::nullopt);
}

TEST(CollectionCircular, WrapsIndices)
{
    struct Case { qint64 index; qint64 count; qint64 wrapped; };
    const Case cases[] = {{-1, 5, 4}, {7, 5, 2}, {-5, 5, 0}, {-6, 5, 4}, {4, 5, 4}, {5, 5, 0}, {3, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(wrappedIndex(c.index, c.count), c.wrapped) << c.index << " " << c.count;
}

TEST(CollectionCircular, SlicesAndSteps)
{
    EXPECT_EQ(arrayCircular(abcd, 3, 1), (QStringList{"d", "a"}));
    EXPECT_EQ(arrayCircular(abcd, 1, 3), (QStringList{"b", "c"}));
    EXPECT_EQ(arrayCircular(abcd, -1, 1), (QStringList{"d", "a"}));
    EXPECT_EQ(arrayCircular(abcd, 2, 2), QStringList());
    EXPECT_EQ(arrayCircular(abcd, 2, 6), QStringList());   // both wrap to 2
    EXPECT_EQ(arrayCircular(QStringList(), 1, 3), QStringList());

    EXPECT_EQ(previousIndex(abcd, 0), std::pair(QString("d"), qsizetype(3)));
    EXPECT_EQ(previousIndex(abcd, 4), std::pair(QString("d"), qsizetype(3)));
    EXPECT_EQ(nextIndex(abcd, 3), std::pair(QString("a"), qsizetype(0)));
    EXPECT_EQ(nextIndex(abcd, 1), std::pair(QString("c"), qsizetype(2)));
    EXPECT_EQ(previousIndex(QStringList(), 0), std::nullopt);
    EXPECT_EQ(nextIndex(QStringList(), 0), std::nullopt);
    EXPECT_EQ(previousIndex(abcd, 5), std::nullopt);
}

TEST(CollectionCircular, RemovesARunButItsFirstElement)
{
    struct Case { qsizetype from; qsizetype to; QStringList returned; QStringList left; };
    const Case cases[] = {
        {1, 3, {"b", "c"}, {"a", "b", "d"}},
        {3, 1, {"d", "a"}, {"b", "c", "d"}},
        {2, 2, {}, {"a", "b", "c", "d"}},
        {0, 4, {"a", "b", "c", "d"}, {"a"}},
        {2, 9, {"c", "d"}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        QStringList list = abcd;
        EXPECT_EQ(circularRemoveFrom(list, c.from, c.to), c.returned) << c.from << " " << c.to;
        EXPECT_EQ(list, c.left) << c.from << " " << c.to;
    }
}

TEST(CollectionMerging, MergesAndSubtracts)
{
    EXPECT_EQ(merged(QList<int>{1, 2}, QList<int>{2, 3, 3}), (QList<int>{1, 2, 3}));
    EXPECT_EQ(merged(QList<int>{1, 1}, QList<int>{1}), (QList<int>{1, 1}));   // the receiver's duplicates stay
    QList<int> list{1, 2};
    merge(list, {2, 3, 3});
    EXPECT_EQ(list, (QList<int>{1, 2, 3}));
    EXPECT_EQ((QList<int>{1, 2, 2, 3} - QList<int>{2}), (QList<int>{1, 3}));
    QList<int> left{1, 1, 2};
    left -= QList<int>{2, 9};
    EXPECT_EQ(left, (QList<int>{1, 1}));

    QList<int> elements{1, 2, 1};
    EXPECT_EQ(removeElement(elements, 1), 1);
    EXPECT_EQ(elements, (QList<int>{2, 1}));
    EXPECT_EQ(removeElement(elements, 7), std::nullopt);
    appendIfExisting(elements, std::optional<int>());
    appendIfExisting(elements, std::optional<int>(5));
    EXPECT_EQ(elements, (QList<int>{2, 1, 5}));
}

TEST(CollectionArithmetic, ElementWiseAndSums)
{
    EXPECT_EQ((QList<double>{1, 2} * 2.0), (QList<double>{2, 4}));
    EXPECT_EQ((QList<int>{4, 7} / 2), (QList<int>{2, 3}));
    EXPECT_EQ(sum(QStringList{"a", "b"}), "ab");
    EXPECT_EQ(sum(QList<int>()), 0);
    EXPECT_EQ(sum(QList<double>{0.5, 0.25}), 0.75);
    EXPECT_TRUE(isAscending(QList<int>{1, 1, 2}));
    EXPECT_FALSE(isAscending(QList<int>{2, 1}));
    EXPECT_TRUE(isAscending(QList<int>()));
    EXPECT_EQ(count(QList<int>{1, 2, 3, 4}, [](int n) { return n % 2 == 0; }), 2);
    EXPECT_THROW(count(QList<int>{1}, [](int) -> bool { throw std::runtime_error("predicate"); }), std::runtime_error);
}

TEST(CollectionText, RowsAndShuffles)
{
    EXPECT_EQ(rowsString(QStringList{"a", "b"}), "a\nb\n");
    EXPECT_EQ(rowsString(QList<double>{1, 0.5}), "1.0\n0.5\n");
    EXPECT_EQ(rowsString(QVariantList{1, 2.0, QStringLiteral("x")}), "1\n2.0\nx\n");
    EXPECT_EQ(rowsString(QStringList()), "");

    const QList<int> numbers{1, 2, 3, 4, 5, 6, 7, 8};
    QList<int> shuffledNumbers = shuffled(numbers);
    std::sort(shuffledNumbers.begin(), shuffledNumbers.end());
    EXPECT_EQ(shuffledNumbers, numbers);
    EXPECT_TRUE(shuffled(QList<int>()).isEmpty());
}

TEST(CollectionMaps, ValueTellsWhichKeyFailed)
{
    const QVariantMap map{{"count", 3}, {"name", QStringLiteral("Box")}};
    EXPECT_EQ(value(map, "count", qint64(0)), std::pair(qint64(3), std::optional<QString>()));
    EXPECT_EQ(value(map, "name", qint64(7)), std::pair(qint64(7), std::optional<QString>("name")));
    EXPECT_EQ(value(map, "missing", QString("x")), std::pair(QString("x"), std::optional<QString>("missing")));
    EXPECT_EQ(value(map, "name", QString()), std::pair(QString("Box"), std::optional<QString>()));
}

TEST(CollectionPairs, ReadsSemicolonPairs)
{
    struct Case { const char* text; double first; double second; };
    const Case cases[] = {
        {"", 0, 0}, {"12.5;abc", 12.5, 0}, {"3", 3, 0}, {"1;2;9", 1, 2}, {" 1;2", 0, 2}, {"-1e2;0.5", -100, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseSemicolonPair(QString::fromLatin1(c.text)), std::pair(c.first, c.second)) << c.text;
    EXPECT_EQ(pointFromName("3;4"), QPointF(3, 4));
    EXPECT_EQ(sizeFromName("640;480"), QSizeF(640, 480));
}
