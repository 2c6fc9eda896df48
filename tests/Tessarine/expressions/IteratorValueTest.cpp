/*
 * Exercises an iterator node that steps through a range and is at the same time a value inside
 * expression trees. makeIterator fixes the range and stride for one walk; each step returned by
 * next() is also stored in the iterator, whose change makes the trees above it compute again. A
 * walk shares ownership of its iterator, so the iterators walked here are held by shared_ptr.
 * Strides that cannot lead to the end give an empty walk.
 */
#include "ExpressionTestSupport.h"

#include "Tessarine/expressions/VXFunction.h"
#include "Tessarine/expressions/VXIteratorValue.h"
#include "Tessarine/expressions/VXOperator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

using namespace Tessarine;
using expressiontest::ChangeCounter;
using expressiontest::constant;

namespace {

// Has no limit of its own and ends when next() gives an empty optional, so it depends on a zero
// step size or an infinite count producing no steps.
QList<double> walk(VXIteratorValue& iterator)
{
    QList<double> values;
    VXIteratorWalk steps = iterator.makeIterator();
    // Tests whether a value is present, not the number itself, so a step at 0.0 does not end the
    // loop.
    while (const std::optional<double> value = steps.next())
        values.append(*value);
    return values;
}

VXIteratorStride byCount(double count)
{
    return VXIteratorStride::steps(constant(count));
}

VXIteratorStride bySize(double size)
{
    return VXIteratorStride::stepSize(constant(size));
}

void expectNear(const QList<double>& actual, const QList<double>& expected, const char* label)
{
    // Leaves just this helper when the sizes differ, which keeps the loop below within both lists
    // while the calling test goes on with its next case.
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (qsizetype index = 0; index < actual.size(); ++index)
        EXPECT_NEAR(actual.at(index), expected.at(index), 1e-12) << label << " at " << index;
}

TEST(IteratorValue, WalksByCountAndBySize)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // A count is rounded to a whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes
    // -3. A negative count walks nothing, and 0 walks the start alone unless that is skipped. A
    // step size is taken as often as it fits: 0.3 fits three times into 1, so the walk ends at
    // 0.9. Its sign must match the direction of the range.
    const struct {
        const char* label;
        double start, end;
        VXIteratorStride stride;
        bool skipFirst;
        QList<double> values;
    } cases[] = {
        {"count 4", 0, 1, byCount(4), false, {0, 0.25, 0.5, 0.75, 1}},
        {"count 4 skipping", 0, 1, byCount(4), true, {0.25, 0.5, 0.75, 1}},
        {"size 0.25", 0, 1, bySize(0.25), false, {0, 0.25, 0.5, 0.75, 1}},
        {"size 0.3 stops short", 0, 1, bySize(0.3), false, {0, 0.3, 0.6, 0.9}},
        {"backwards, positive size", 1, 0, bySize(0.25), false, {}},
        {"backwards", 1, 0, bySize(-0.25), false, {1, 0.75, 0.5, 0.25, 0}},
        {"count 2.5 is 3", 0, 3, byCount(2.5), false, {0, 1, 2, 3}},
        {"count -2.5 is -3", 0, 3, byCount(-2.5), false, {}},
        {"count 0.4 walks the start", 2, 3, byCount(0.4), false, {2}},
        {"count 0 skipping walks nothing", 2, 3, byCount(0), true, {}},
        {"range shorter than a step", 0, 0.1, bySize(0.25), false, {0}},
        {"step size 0", 0, 1, bySize(0), false, {}},
        {"infinite count", 0, 1, byCount(infinity), false, {}},
        {"huge count", 0, 1, byCount(1e30), false, {}},
        {"start not a number", std::nan(""), 1, bySize(0.5), false, {}},
    };
    for (const auto& test : cases) {
        auto iterator = std::make_shared<VXIteratorValue>(VXIteratorValue::Range{constant(test.start), constant(test.end)},
                                                          test.stride);
        iterator->setSkipFirst(test.skipFirst);
        expectNear(walk(*iterator), test.values, test.label);
    }
}

TEST(IteratorValue, DerivedStepsAndSize)
{
    // The size follows from the count as (1 - 0) / 4 = 0.25, and the count from the size as (0 -
    // 1) / 0.25 = -4, where the minus shows that the stride leads away from the end. A size of 0
    // has no count at all.
    VXIteratorValue byCountIterator({constant(0), constant(1)}, byCount(4));
    EXPECT_EQ(byCountIterator.stepSize(), 0.25);
    EXPECT_EQ(byCountIterator.steps(), 4);
    VXIteratorValue bySizeIterator({constant(1), constant(0)}, bySize(0.25));
    EXPECT_EQ(bySizeIterator.steps(), -4);
    VXIteratorValue zeroSize({constant(0), constant(1)}, bySize(0));
    EXPECT_EQ(zeroSize.steps(), std::nullopt);
}

TEST(IteratorValue, AWalkIsFixedWhenItStartsAndLeavesTheLastValue)
{
    auto end = std::make_shared<VXVariableValue>(1, 0, 10);
    const auto shared = std::make_shared<VXIteratorValue>(VXIteratorValue::Range{constant(0), end}, byCount(2));
    VXIteratorValue& iterator = *shared;
    int hasChanged = 0;
    const auto token = platform::foundation::NotificationCenter::defaultCenter().addObserver(
        kVXIteratorHasChangedNotification, expressionIdentity(&iterator),
        [&hasChanged](const platform::foundation::Notification&) { ++hasChanged; });

    VXIteratorWalk steps = iterator.makeIterator();
    EXPECT_EQ(steps.next(), 0.0);
    // Moving the end posts one notification about the iterator, to which the step before it added
    // none. The running walk keeps its step of 0.5 and its end at 1; a walk started afterwards
    // uses 10 / 2 = 5.
    end->setValue(10);
    EXPECT_EQ(hasChanged, 1);
    EXPECT_EQ(steps.next(), 0.5);
    EXPECT_EQ(steps.next(), 1.0);
    EXPECT_EQ(steps.next(), std::nullopt);
    // Asking again after the end is allowed and leaves the last value, 1.0, in the iterator.
    EXPECT_EQ(steps.next(), std::nullopt);
    EXPECT_EQ(iterator.value(), 1.0);
    expectNear(walk(iterator), {0, 5, 10}, "new walk");
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(IteratorValue, AWalkKeepsItsIteratorWhenEveryoneElseLetsItGo)
{
    auto iterator = std::make_shared<VXIteratorValue>(VXIteratorValue::Range{constant(0), constant(1)}, byCount(2));
    // Watches the iterator without owning it, so it shows when the last owner lets go. The walk
    // sits in an optional so that it can be dropped before the test ends.
    const std::weak_ptr<VXIteratorValue> watched = iterator;
    std::optional<VXIteratorWalk> steps = iterator->makeIterator();
    iterator.reset();
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(steps->next(), 0.0);
    EXPECT_EQ(steps->next(), 0.5);
    EXPECT_EQ(watched.lock()->value(), 0.5);
    EXPECT_EQ(steps->next(), 1.0);
    EXPECT_EQ(steps->next(), std::nullopt);
    steps.reset();
    EXPECT_TRUE(watched.expired());
}

TEST(IteratorValue, TreesOnTheIteratorFollowEachStep)
{
    auto iterator = std::make_shared<VXIteratorValue>(VXIteratorValue::Range{constant(0), constant(2)}, byCount(2));
    auto tree = VXFunction::operatorWithName(QStringLiteral("*"), {iterator, constant(10)});
    ChangeCounter changes(iterator.get());
    QList<double> seen;
    VXIteratorWalk steps = iterator->makeIterator();
    // The three steps 0, 1 and 2 post one change each; the last call, which finds no further step,
    // posts none, hence the count of 3.
    while (steps.next())
        seen.append(tree->value());
    EXPECT_EQ(seen, (QList<double>{0, 10, 20}));
    EXPECT_EQ(changes.count, 3);
    // The value can also be set outside a walk, and the tree follows: 5 * 10 = 50.
    iterator->setValue(5);
    EXPECT_EQ(tree->value(), 50.0);
    EXPECT_EQ(iterator->stringDescription(), QStringLiteral("5.0"));
    EXPECT_EQ(iterator->description(),
              QStringLiteral("Iterator: Constant: 0.0 .. Constant: 2.0 (Constant: 2.0 Steps) value 5.0"));
    EXPECT_EQ(VXIteratorStride::stepSize(constant(0.5)).description(), QStringLiteral("Step By Constant: 0.5"));
}

} // namespace
