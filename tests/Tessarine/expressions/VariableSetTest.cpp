#include "ExpressionTestSupport.h"

#include "Tessarine/expressions/VXFunction.h"
#include "Tessarine/expressions/VXLimitedVariableSet.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using expressiontest::constant;
using platform::foundation::LogCapture;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;
using platform::foundation::ObserverToken;

namespace {

// The notifications of one name about one set (or about any object), as (index, variable name).
class SetNotifications {
public:
    SetNotifications(const QString& name, const std::shared_ptr<VXVariableSet>& set)
    {
        m_token = NotificationCenter::defaultCenter().addObserver(
            name, set ? static_cast<const void*>(set.get()) : nullptr, [this](const Notification& notification) {
                const auto variable = notification.userInfo().value(kVXVariableSetVariableKey).value<VXVariablePointer>();
                received.append({notification.userInfo().value(kVXVariableSetIndexKey, -1).toInt(),
                                 variable ? variable->name() : QString()});
            });
    }
    ~SetNotifications() { NotificationCenter::defaultCenter().removeObserver(m_token); }
    SetNotifications(const SetNotifications&) = delete;
    SetNotifications& operator=(const SetNotifications&) = delete;

    QList<std::pair<int, QString>> received;

private:
    ObserverToken m_token;
};

std::shared_ptr<VXVariableSet> setWithParent(const std::shared_ptr<VXVariableSet>& parent)
{
    return VXVariableSet::make(parent);
}

TEST(VariableSet, LooksUpTheFirstOfANameThenTheParents)
{
    auto parent = VXVariableSet::make();
    auto inherited = parent->appendVariableNamed(QStringLiteral("p"), constant(1));
    auto parentA = parent->appendVariableNamed(QStringLiteral("a"), constant(2));
    auto set = setWithParent(parent);
    auto first = set->appendVariableNamed(QStringLiteral("a"), constant(3));
    auto second = set->appendVariableNamed(QStringLiteral("a"), constant(4));
    auto accented = set->appendVariableNamed(QStringLiteral("caf\u00e9"), constant(5));

    EXPECT_EQ((*set)[QStringLiteral("a")], first);
    EXPECT_EQ((*set)[QStringLiteral("p")], inherited);
    EXPECT_EQ((*set)[QStringLiteral("A")], nullptr);
    EXPECT_EQ((*set)[QStringLiteral("cafe\u0301")], accented); // the same text, decomposed
    EXPECT_EQ((*parent)[QStringLiteral("a")], parentA);

    EXPECT_EQ(set->removeVariableAtIndex(0), first);
    EXPECT_EQ((*set)[QStringLiteral("a")], second);
    set->removeVariableAtIndex(0);
    EXPECT_EQ((*set)[QStringLiteral("a")], parentA);
}

TEST(VariableSet, AnnouncesAdditionsAndRemovalsWithTheirPlace)
{
    auto set = VXVariableSet::make();
    SetNotifications added(kVXVariableSetDidAddVariableNotification, set);
    SetNotifications removed(kVXVariableSetDidRemoveVariableNotification, set);
    bool listedWhenAnnounced = false;
    const ObserverToken check = NotificationCenter::defaultCenter().addObserver(
        kVXVariableSetDidAddVariableNotification, static_cast<const void*>(set.get()),
        [&](const Notification&) { listedWhenAnnounced = bool((*set)[QStringLiteral("y")]); });

    set->appendVariableNamed(QStringLiteral("x"), constant(1));
    set->appendVariableNamed(QStringLiteral("y"), QStringLiteral("x + 1"));
    EXPECT_FALSE(set->appendVariableNamed(QStringLiteral("z"), QStringLiteral("nothing + 1")));
    EXPECT_TRUE(listedWhenAnnounced);
    EXPECT_EQ(added.received, (QList<std::pair<int, QString>>{{0, "x"}, {1, "y"}}));

    EXPECT_EQ(set->removeVariableAtIndex(-1), nullptr);
    EXPECT_EQ(set->removeVariableAtIndex(2), nullptr);
    EXPECT_TRUE(removed.received.isEmpty());
    EXPECT_EQ(set->removeVariableAtIndex(0)->name(), QStringLiteral("x"));
    EXPECT_EQ(removed.received, (QList<std::pair<int, QString>>{{0, "x"}}));
    EXPECT_EQ(set->variables().size(), 1);
    NotificationCenter::defaultCenter().removeObserver(check);
}

TEST(VariableSet, MadeFromVariablesAnnouncesEachToObserversOfAllSets)
{
    SetNotifications added(kVXVariableSetDidAddVariableNotification, nullptr);
    auto set = VXVariableSet::make(VXVariableList{std::make_shared<VXVariable>(QStringLiteral("a"), constant(1)),
                                                  std::make_shared<VXVariable>(QStringLiteral("b"), constant(2)),
                                                  std::make_shared<VXVariable>(QStringLiteral("c"), constant(3))});
    EXPECT_EQ(added.received, (QList<std::pair<int, QString>>{{0, "a"}, {1, "b"}, {2, "c"}}));
    EXPECT_FALSE(set->parentVariablesSet());
    EXPECT_TRUE(set->variables().at(2)->limitedVariableSet());
}

TEST(VariableSet, RelaysEveryChangeOfItsVariables)
{
    auto set = VXVariableSet::make();
    auto record = std::make_shared<VXVariableValue>(1);
    auto twice = std::make_shared<VXVariable>(QStringLiteral("v"), record);
    set->appendVariable(twice);
    auto derived = set->appendVariableNamed(QStringLiteral("w"), QStringLiteral("v * 2"));
    SetNotifications changes(kVXVariableSetValueDidChangeNotification, set);

    record->setValue(3); // v announces, and w, which names it, too
    EXPECT_EQ(changes.received.size(), 2);
    EXPECT_EQ(derived->value(), 6.0);

    set->appendVariable(twice);
    changes.received.clear();
    record->setValue(4);
    EXPECT_EQ(changes.received.size(), 3);

    set->removeVariableAtIndex(2); // ends the relay of both entries of v
    changes.received.clear();
    record->setValue(5);
    EXPECT_EQ(changes.received.size(), 1);
    EXPECT_EQ(derived->value(), 10.0);
}

TEST(VariableSet, LimitedSetsSeeOnlyEarlierVariablesAndTheParents)
{
    auto parent = VXVariableSet::make();
    auto p = parent->appendVariableNamed(QStringLiteral("p"), constant(1));
    auto parentMin = parent->appendVariableNamed(QStringLiteral("minValue"), constant(-1));
    auto set = setWithParent(parent);
    auto x = set->appendVariableNamed(QStringLiteral("x"), constant(2));
    auto y = set->appendVariableNamed(QStringLiteral("y"), constant(3));
    auto z = set->appendVariableNamed(QStringLiteral("z"), constant(4));

    const VXLimitedVariableSet& ofY = *y->limitedVariableSet();
    EXPECT_EQ(ofY[QStringLiteral("x")], x);
    EXPECT_EQ(ofY[QStringLiteral("p")], p);
    EXPECT_EQ(ofY[QStringLiteral("y")], nullptr);
    EXPECT_EQ(ofY[QStringLiteral("z")], nullptr);
    EXPECT_EQ(ofY.generate(), (VXVariableList{x, y, z}));
    EXPECT_EQ((*z->limitedVariableSet())[QStringLiteral("y")], y);

    y->setMinValue(0.5);
    ASSERT_TRUE(ofY[QStringLiteral("minValue")]);
    EXPECT_EQ(ofY[QStringLiteral("minValue")]->value(), 0.5);
    EXPECT_EQ(ofY[QStringLiteral("maxValue")], nullptr);
    y->setMinValue(std::nullopt);
    EXPECT_EQ(ofY[QStringLiteral("minValue")], parentMin);

    LogCapture log;
    y->limitedVariableSet()->appendVariable(std::make_shared<VXVariable>(QStringLiteral("q"), constant(0)));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Warning: Trying to add Variable to Limited Set not permitted")});
    EXPECT_EQ(ofY[QStringLiteral("q")], nullptr);
}

TEST(VariableSet, AVariableKeepsTheLimitedSetOfTheFirstSetUntilThatSetRemovesIt)
{
    auto home = VXVariableSet::make();
    auto guest = VXVariableSet::make();
    auto variable = home->appendVariableNamed(QStringLiteral("v"), constant(1));
    guest->appendVariable(variable);
    EXPECT_EQ(variable->limitedVariableSet()->variableSet(), home);

    guest->removeVariableAtIndex(0);
    EXPECT_EQ(variable->limitedVariableSet()->variableSet(), home);
    home->removeVariableAtIndex(0);
    EXPECT_FALSE(variable->limitedVariableSet());
}

TEST(VariableSet, LoadsInOrderSoTextsNameOnlyEarlierVariables)
{
    const QVariantMap a{{"Name", "a"}, {"Value", 1}};
    const QVariantMap b{{"Name", "b"}, {"Expression", "a * 2"}};
    auto parent = VXVariableSet::make();
    parent->appendVariableNamed(QStringLiteral("k"), constant(10));

    auto loaded = VXVariableSet::fromDescription({{"Variables", QVariantList{a, b, QVariantMap{{"Name", "c"}, {"Expression", "b + k"}}}}}, parent);
    ASSERT_EQ(loaded->variables().size(), 3);
    EXPECT_EQ((*loaded)[QStringLiteral("b")]->value(), 2.0);
    EXPECT_EQ((*loaded)[QStringLiteral("c")]->value(), 12.0);
    EXPECT_EQ(loaded->parentVariablesSet(), parent);

    LogCapture log;
    auto reversed = VXVariableSet::fromDescription({{"Variables", QVariantList{b, a, 7}}}, nullptr);
    ASSERT_EQ(reversed->variables().size(), 1);
    EXPECT_EQ(reversed->variables().first()->name(), QStringLiteral("a"));
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("because expression could not be parsed (Unknown variable 'a')")));

    log.clear();
    for (const QVariantMap& description : {QVariantMap{}, QVariantMap{{"Variables", a}}, QVariantMap{{"Variables", "a"}}})
        EXPECT_TRUE(VXVariableSet::fromDescription(description, parent)->variables().isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(VariableSet, AChainOfVariablesNestsNoDeeperThanOneText)
{
    // Each variable names the one before: reading the last would recurse through all of them.
    QVariantList chain{QVariantMap{{"Name", "v0"}, {"Expression", "1"}}};
    for (int index = 1; index < 5000; ++index)
        chain.append(QVariantMap{{"Name", QStringLiteral("v%1").arg(index)},
                                 {"Expression", QStringLiteral("v%1 + 1").arg(index - 1)}});
    LogCapture log;
    auto loaded = VXVariableSet::fromDescription({{"Variables", chain}}, nullptr);

    const QList<VXVariablePointer> variables = loaded->variables();
    ASSERT_GT(variables.size(), 50);
    ASSERT_LT(variables.size(), 5000);
    EXPECT_EQ(variables.last()->value(), double(variables.size()));
    EXPECT_TRUE(log.contains(QStringLiteral("Expression nested deeper than")));
}

TEST(VariableSet, SaveFormLoadsBackToTheSameVariables)
{
    auto set = VXVariableSet::make();
    set->appendVariableNamed(QStringLiteral("fixed"), constant(0.25));
    set->appendVariableNamed(QStringLiteral("slider"), std::make_shared<VXVariableValue>(0.5, 0, 2));
    set->appendVariableNamed(QStringLiteral("sum"), QStringLiteral("fixed + slider"));
    auto tree = set->appendVariableNamed(QStringLiteral("tree"), QStringLiteral("sum * 2"));
    {
        LogCapture log;
        set->appendVariableNamed(QStringLiteral("unsaved"), VXExpressionPointer((*set)[QStringLiteral("sum")]));
    }

    QVariantMap saved;
    {
        LogCapture log;
        saved = set->saveDescription();
        EXPECT_TRUE(log.contains(QStringLiteral("Skipping Variable unsaved")));
    }
    EXPECT_EQ(saved.value("Variables").toList().size(), 4);
    auto loaded = VXVariableSet::fromDescription(saved, nullptr);
    EXPECT_EQ(loaded->saveDescription(), saved);
    EXPECT_EQ((*loaded)[QStringLiteral("tree")]->value(), 1.5);
    std::dynamic_pointer_cast<VXVariableValue>((*loaded)[QStringLiteral("slider")]->expression())->setValue(1);
    EXPECT_EQ((*loaded)[QStringLiteral("tree")]->value(), 2.5);

    LogCapture log;
    auto onlyUnsaved = VXVariableSet::make();
    onlyUnsaved->appendVariableNamed(QStringLiteral("u"), VXFunction::functionWithName(QStringLiteral("sin"), {constant(1)}));
    EXPECT_EQ(onlyUnsaved->saveDescription(), (QVariantMap{{"Variables", QVariantList{}}}));
}

TEST(VariableSet, DescriptionListsTheParentFirst)
{
    auto parent = VXVariableSet::make();
    parent->appendVariableNamed(QStringLiteral("p"), constant(1));
    auto set = setWithParent(parent);
    set->appendVariableNamed(QStringLiteral("a"), constant(2));
    set->appendVariableNamed(QStringLiteral("b"), QStringLiteral("a + p"));
    EXPECT_EQ(set->description(), QStringLiteral("Variable: p =  1.0\n ->\nVariable: a =  2.0\nVariable: b =  a + p\n"));
}

} // namespace
