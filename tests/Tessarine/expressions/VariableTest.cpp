#include "ExpressionTestSupport.h"

#include "Tessarine/expressions/VXExpressionParser.h"
#include "Tessarine/expressions/VXFunction.h"
#include "Tessarine/expressions/VXIteratorValue.h"
#include "Tessarine/expressions/VXOperator.h"
#include "Tessarine/expressions/VXLimitedVariableSet.h"
#include "Tessarine/expressions/VXVariable.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using expressiontest::ChangeCounter;
using expressiontest::constant;
using expressiontest::CountingValue;
using platform::foundation::LogCapture;

namespace {

std::shared_ptr<VXVariable> variableOver(const QString& name, VXExpressionPointer expression)
{
    return std::make_shared<VXVariable>(name, std::move(expression));
}

TEST(Variable, ValueFollowsTheExpressionUnlimited)
{
    auto record = std::make_shared<VXVariableValue>(0.5);
    auto variable = variableOver(QStringLiteral("a"), record);
    variable->setMaxValue(1);
    record->setValue(7);
    EXPECT_EQ(variable->value(), 7.0);
    EXPECT_EQ(variable->stringDescription(), QStringLiteral("a"));
    EXPECT_EQ(variable->description(), QStringLiteral("Variable: a =  7.0"));
}

TEST(Variable, RelaysChangesSoTreesNamingItRecompute)
{
    auto counted = std::make_shared<CountingValue>(3);
    auto record = std::make_shared<VXVariableValue>(2);
    auto sum = VXFunction::operatorWithName(QStringLiteral("+"), {counted, record});
    auto variable = variableOver(QStringLiteral("s"), sum);
    auto tree = VXFunction::operatorWithName(QStringLiteral("*"), {variable, constant(10)});

    EXPECT_EQ(tree->value(), 50.0);
    EXPECT_EQ(tree->value(), 50.0);
    EXPECT_EQ(counted->reads, 1);

    ChangeCounter variableChanges(variable.get());
    ChangeCounter treeChanges(tree.get());
    record->setValue(2); // the same number still counts as a change
    EXPECT_EQ(variableChanges.count, 1);
    EXPECT_EQ(treeChanges.count, 1);
    record->setValue(4);
    EXPECT_EQ(tree->value(), 70.0);
    EXPECT_EQ(counted->reads, 2);
}

TEST(Variable, ReplacingTheExpressionMovesTheObservationAndPostsOnce)
{
    auto oldRecord = std::make_shared<VXVariableValue>(1);
    auto variable = variableOver(QStringLiteral("a"), oldRecord);
    ChangeCounter changes(variable.get());

    auto newRecord = std::make_shared<VXVariableValue>(5);
    variable->setExpression(newRecord);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(variable->value(), 5.0);

    oldRecord->setValue(9);
    EXPECT_EQ(changes.count, 1);
    newRecord->setValue(6);
    EXPECT_EQ(changes.count, 2);
}

TEST(Variable, LimitsReachAValueRecordOnlyWhenItBecomesTheExpression)
{
    auto record = std::make_shared<VXVariableValue>(0.5, 0, 1);
    auto variable = variableOver(QStringLiteral("a"), record);
    ChangeCounter changes(variable.get());
    variable->setMinValue(2);
    EXPECT_EQ(record->minValue(), 0.0);
    EXPECT_EQ(changes.count, 0);

    auto next = std::make_shared<VXVariableValue>(3, 0, 1);
    variable->setExpression(next);
    EXPECT_EQ(next->minValue(), 2.0);
    EXPECT_EQ(next->maxValue(), 1.0); // no own upper limit: the record keeps its bound
}

TEST(Variable, SavesAndLoadsKeepingTheKind)
{
    const auto loadAgain = [](const std::shared_ptr<VXVariable>& variable) {
        const std::optional<QVariantMap> saved = variable->saveDescription();
        EXPECT_TRUE(saved);
        return std::pair(saved.value_or(QVariantMap()), VXVariable::fromDescription(saved.value_or(QVariantMap()), VXVariableSet::empty()));
    };

    auto fixed = variableOver(QStringLiteral("c"), constant(2.5));
    auto [fixedForm, fixedAgain] = loadAgain(fixed);
    EXPECT_EQ(fixedForm, (QVariantMap{{"Name", "c"}, {"Value", 2.5}}));
    ASSERT_TRUE(fixedAgain);
    EXPECT_TRUE(std::dynamic_pointer_cast<VXConstantValue>(fixedAgain->expression()));
    EXPECT_EQ(fixedAgain->value(), 2.5);

    auto limited = variableOver(QStringLiteral("r"), std::make_shared<VXVariableValue>(3, -1, 9));
    limited->setMinValue(-5);
    auto [limitedForm, limitedAgain] = loadAgain(limited);
    EXPECT_EQ(limitedForm, (QVariantMap{{"Name", "r"}, {"Value", 3.0}, {"MinValue", -5.0}, {"MaxValue", 9.0}}));
    ASSERT_TRUE(limitedAgain);
    const auto record = std::dynamic_pointer_cast<VXVariableValue>(limitedAgain->expression());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->minValue(), -5.0);
    EXPECT_EQ(record->maxValue(), 9.0);
    EXPECT_FALSE(limitedAgain->minValue()); // the form's bounds go into the record only

    // A record loaded with bounds saves them again, so a second round trip still gives a record.
    auto [secondForm, secondAgain] = loadAgain(limitedAgain);
    EXPECT_EQ(secondForm, limitedForm);
    ASSERT_TRUE(secondAgain);
    EXPECT_TRUE(std::dynamic_pointer_cast<VXVariableValue>(secondAgain->expression()));

    auto text = std::make_shared<VXVariable>(QStringLiteral("t"), constant(4), QStringLiteral("2 * 2"));
    auto [textForm, textAgain] = loadAgain(text);
    EXPECT_EQ(textForm, (QVariantMap{{"Name", "t"}, {"Expression", "2 * 2"}}));
    ASSERT_TRUE(textAgain);
    EXPECT_EQ(textAgain->value(), 4.0);
    EXPECT_EQ(textAgain->expressionString(), QStringLiteral("2 * 2"));
}

TEST(Variable, TreesAndOtherVariablesWithoutTextAreNotSaved)
{
    auto other = variableOver(QStringLiteral("o"), constant(1));
    for (const VXExpressionPointer& expression :
         {VXExpressionPointer(other), VXExpressionPointer(VXFunction::functionWithName(QStringLiteral("sin"), {constant(1)}))}) {
        LogCapture log;
        EXPECT_FALSE(variableOver(QStringLiteral("u"), expression)->saveDescription());
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Warning: Skipping Variable u, because it's an unsavable type")});
    }
}

TEST(Variable, LoadingTakesTheTextBeforeTheNumberAndRefusesUnusableForms)
{
    const struct {
        QVariantMap description;
        std::optional<double> value; // none: no variable
        const char* logged;
    } cases[] = {
        {{{"Name", "a"}, {"Expression", "1 + 2"}, {"Value", 9}}, 3, nullptr},
        {{{"Name", "a"}, {"Expression", 5}, {"Value", 9}}, 9, nullptr},
        {{{"Name", "a"}, {"Value", qint64(4)}, {"MinValue", 0}}, 4, nullptr},
        {{{"Value", 1}}, std::nullopt, "Warning: Could not initivalize Variable, because name was missing in description {Value = 1}"},
        {{{"Name", 3}, {"Value", 1}}, std::nullopt, "Warning: Could not initivalize Variable, because name was missing"},
        {{{"Name", "a"}, {"Value", "1"}}, std::nullopt, "Warning: Could not initivalize Variable with description {Name = \"a\"; Value = \"1\"}"},
        {{{"Name", "a"}, {"Expression", "b * 2"}}, std::nullopt,
         "Warning: Could not initivalize Variable with description {Expression = \"b * 2\"; Name = \"a\"}, VariableSet , "
         "because expression could not be parsed (Unknown variable 'b')"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.logged ? test.logged : "loads");
        LogCapture log;
        const auto variable = VXVariable::fromDescription(test.description, VXVariableSet::empty());
        EXPECT_EQ(bool(variable), test.value.has_value());
        if (variable) {
            EXPECT_EQ(variable->value(), *test.value);
        }
        if (test.logged) {
            ASSERT_EQ(log.lines().size(), 1);
            EXPECT_TRUE(log.lines().first().startsWith(QString::fromUtf8(test.logged))) << log.lines().first().toStdString();
        } else {
            EXPECT_TRUE(log.lines().isEmpty());
        }
    }
}

TEST(Variable, UpdatingFromADescription)
{
    auto variable = variableOver(QStringLiteral("a"), constant(1));
    ChangeCounter changes(variable.get());

    variable->updateFromDescription({{"Value", 5}, {"MinValue", 0}, {"MaxValue", 10}, {"Expression", "2 * 3"}});
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(variable->value(), 5.0); // the number is the expression, the text is kept unparsed
    EXPECT_TRUE(std::dynamic_pointer_cast<VXVariableValue>(variable->expression()));
    EXPECT_EQ(variable->expressionString(), QStringLiteral("2 * 3"));

    variable->updateFromDescription({{"Expression", "4 - 1"}});
    EXPECT_EQ(variable->value(), 3.0);
    EXPECT_EQ(changes.count, 2);

    LogCapture log;
    variable->updateFromDescription({{"Expression", "4 -"}});
    variable->updateFromDescription({{"Name", "b"}});
    EXPECT_EQ(log.lines(), (QStringList{
                               "Warning: Could not parse expression 4 -, because The expression is incomplete, or text follows a complete expression",
                               "Warning: Variable could not be updated from Description: {Expression = \"4 -\"}",
                               "Warning: Variable could not be updated from Description: {Name = \"b\"}",
                           }));
    EXPECT_EQ(variable->value(), 3.0);
    EXPECT_EQ(variable->name(), QStringLiteral("a"));
    EXPECT_EQ(changes.count, 2);
}

TEST(Variable, ExpressionTextsSeeOnlyEarlierVariablesAndTheLimits)
{
    auto lone = variableOver(QStringLiteral("lone"), constant(1));
    lone->updateExpressionWithString(QStringLiteral("sin(0) + 2 * 3"));
    EXPECT_EQ(lone->value(), 6.0);
    EXPECT_THROW(lone->updateExpressionWithString(QStringLiteral("lone + 1")), VXExpressionParseError);

    auto set = VXVariableSet::make();
    auto first = set->appendVariableNamed(QStringLiteral("first"), constant(2));
    auto middle = set->appendVariableNamed(QStringLiteral("middle"), constant(3));
    auto last = set->appendVariableNamed(QStringLiteral("last"), constant(4));

    middle->updateExpressionWithString(QStringLiteral("first * 10"));
    EXPECT_EQ(middle->value(), 20.0);
    EXPECT_TRUE(middle->hasCustomExpressionString());
    for (const char* text : {"middle + 1", "last", "minValue"}) {
        SCOPED_TRACE(text);
        try {
            middle->updateExpressionWithString(QString::fromLatin1(text));
            ADD_FAILURE() << "parsed";
        } catch (const VXExpressionParseError& error) {
            EXPECT_EQ(error.kind(), VXExpressionParseError::Kind::UnknownVariable);
        }
        EXPECT_EQ(middle->expressionString(), QStringLiteral("first * 10"));
        EXPECT_EQ(middle->value(), 20.0);
    }
    middle->setMinValue(-1);
    middle->updateExpressionWithString(QStringLiteral("minValue + first"));
    EXPECT_EQ(middle->value(), 1.0);
    middle->setMinValue(std::nullopt);
    EXPECT_THROW(middle->updateExpressionWithString(QStringLiteral("minValue")), VXExpressionParseError);
    EXPECT_EQ(middle->value(), 1.0); // the old limit variable keeps its value
}

TEST(Variable, NibNameFollowsTheExpressionUntilOneIsWritten)
{
    auto record = variableOver(QStringLiteral("r"), std::make_shared<VXVariableValue>(1));
    auto fixed = variableOver(QStringLiteral("c"), constant(1));
    auto other = variableOver(QStringLiteral("o"), record);
    EXPECT_EQ(record->nibName(), QStringLiteral("VXVariableViewController"));
    EXPECT_EQ(fixed->nibName(), QStringLiteral("VXConstantViewController"));
    EXPECT_EQ(other->nibName(), QStringLiteral("VXExpressionViewController"));

    auto iterator = std::make_shared<VXIteratorValue>(VXIteratorValue::Range{constant(0), constant(1)},
                                                      VXIteratorStride::steps(constant(4)));
    EXPECT_EQ(variableOver(QStringLiteral("i"), iterator)->nibName(), QStringLiteral("VXIteratorViewController"));

    fixed->setExpressionString(fixed->expressionString());
    EXPECT_EQ(fixed->nibName(), QStringLiteral("VXExpressionViewController"));
    fixed->setNibName(QStringLiteral("Custom"));
    EXPECT_EQ(fixed->nibName(), QStringLiteral("Custom"));
}

TEST(Variable, RefusesExpressionsThatReachBackToIt)
{
    auto set = VXVariableSet::make();
    const VXVariablePointer a = set->appendVariableNamed(QStringLiteral("a"), constant(2));
    const VXVariablePointer b = set->appendVariableNamed(QStringLiteral("b"), QStringLiteral("a * 3"));
    const VXExpressionPointer original = a->expression();
    const struct {
        const char* label;
        VXExpressionPointer expression;
    } cases[] = {
        {"itself", a},
        {"a later variable naming it", b},
        {"a tree over that variable", VXFunction::operatorWithName(QStringLiteral("+"), {constant(1), b})},
    };
    for (const auto& test : cases) {
        LogCapture log;
        ChangeCounter changes(a.get());
        EXPECT_FALSE(a->setExpression(test.expression)) << test.label;
        EXPECT_EQ(a->expression(), original) << test.label;
        EXPECT_EQ(changes.count, 0) << test.label;
        EXPECT_TRUE(log.contains(QStringLiteral("Warning: Variable a refuses expression"))) << test.label;
    }
    EXPECT_EQ(b->value(), 6.0);
    EXPECT_TRUE(a->setExpression(constant(5)));
    EXPECT_EQ(b->value(), 15.0);
}

TEST(Variable, DepthFollowsChangesDownTheChain)
{
    auto set = VXVariableSet::make();
    const VXVariablePointer first = set->appendVariableNamed(QStringLiteral("first"), constant(1));
    const VXVariablePointer second = set->appendVariableNamed(QStringLiteral("second"), QStringLiteral("first"));
    const int before = second->depth();
    first->updateExpressionWithString(QStringLiteral("sin(sin(sin(1)))"));
    EXPECT_EQ(second->depth(), before + 3);
}

TEST(Variable, DepthCountsAVariableNamedTwiceOnce)
{
    // Each variable names the one before twice; measuring every path would take 2^60 steps.
    auto set = VXVariableSet::make();
    set->appendVariableNamed(QStringLiteral("v0"), constant(1));
    VXVariablePointer last;
    for (int index = 1; index <= 60; ++index) {
        const QString previous = QStringLiteral("v%1").arg(index - 1);
        last = set->appendVariableNamed(QStringLiteral("v%1").arg(index), previous + QStringLiteral(" + ") + previous);
        ASSERT_TRUE(last) << index;
    }
    EXPECT_EQ(last->depth(), 2 + 60 * 2);
    EXPECT_FALSE(set->variables().first()->setExpression(last));
}

TEST(Variable, NameIsABindableProperty)
{
    auto variable = variableOver(QStringLiteral("a"), constant(1));
    int announced = 0;
    QObject::connect(variable.get(), &VXVariable::nameChanged, [&](const QString&) { ++announced; });
    EXPECT_TRUE(variable->setProperty("name", QStringLiteral("b")));
    EXPECT_EQ(variable->name(), QStringLiteral("b"));
    EXPECT_EQ(variable->property("name").toString(), QStringLiteral("b"));
    EXPECT_EQ(announced, 1);
}

} // namespace
