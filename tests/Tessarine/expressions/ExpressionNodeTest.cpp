/*
 * Checks the expression nodes without going through the parser: trees are put together by hand
 * from constants, variables and counting leaves, then asked for their value, their text or the
 * changes they post. Nodes come from the make functions of the classes or from the name lookups of
 * VXFunction. The caching and observation tests rely on a change of a leaf travelling up through
 * its parents, so that the next read of the root computes again. Warnings are part of the checked
 * behaviour, so a LogCapture has to exist before the call that logs.
 */
#include "ExpressionTestSupport.h"

#include "Tessarine/expressions/VXAddFunction.h"
#include "Tessarine/expressions/VXDivideFunction.h"
#include "Tessarine/expressions/VXExpressionTables.h"
#include "Tessarine/expressions/VXFunction.h"
#include "Tessarine/expressions/VXMultiplyFunction.h"
#include "Tessarine/expressions/VXOperator.h"
#include "Tessarine/expressions/VXRandomFunction.h"
#include "Tessarine/expressions/VXSinFunction.h"
#include "Tessarine/expressions/VXSubstractFunction.h"
#include "Tessarine/expressions/VXSwitchFunction.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tessarine;
using expressiontest::constant;
using expressiontest::ChangeCounter;
using expressiontest::CountingValue;
using platform::foundation::LogCapture;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Chooses the lookup by priority: a name with a priority above 0 goes to the operators and any
// other to the functions, so "%" and "sin" can share one list of cases. A name that neither lookup
// knows gives a null pointer, which the caller has to check.
VXExpressionPointer node(const QString& name, const QList<double>& values)
{
    VXExpressionList parameters;
    for (double value : values)
        parameters.append(constant(value));
    if (VXFunction::operatorPriority(name) > 0)
        return VXFunction::operatorWithName(name, parameters);
    return VXFunction::functionWithName(name, parameters);
}

TEST(ExpressionNodes, ComputeTheirFormulas)
{
    struct Case {
        const char* name;
        QList<double> parameters;
        double expected;
    };
    // The remainder takes the sign of its left side (7 % -3 is 1, -7 % 3 is -1), and a zero
    // divisor gives NaN there. Interpolation is not clamped to its end points: for 2, 4 and
    // position 2 it is 2 + (4 - 2) * 2 = 6. A switch takes its second parameter for a condition
    // above 0 and the third otherwise; NaN is not above 0, so it gives 20. Between 0 and a limit
    // of 0, random has just one number to give.
    const Case cases[] = {
        {"+", {2, 3}, 5},
        {"-", {7, 2}, 5},
        {"*", {2, -3}, -6},
        {"/", {0, 5}, 0},
        {"/", {1, kNaN}, kNaN},
        {"%", {7, -3}, 1},
        {"%", {-7, 3}, -1},
        {"%", {5, 0}, kNaN},
        {"%", {5.5, 2}, 1.5},
        {"sin", {M_PI / 2}, 1},
        {"cos", {0}, 1},
        {"SIN", {0}, 0},
        {"interpolate", {2, 4, 0}, 2},
        {"interpolate", {2, 4, 1}, 4},
        {"interpolate", {2, 4, 0.5}, 3},
        {"interpolate", {2, 4, 2}, 6},
        {"interpolate", {2, 4, -1}, 0},
        {"switch", {1, 10, 20}, 10},
        {"switch", {0, 10, 20}, 20},
        {"switch", {-0.5, 10, 20}, 20},
        {"switch", {kNaN, 10, 20}, 20},
        {"random", {0}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const VXExpressionPointer made = node(QString::fromLatin1(test.name), test.parameters);
        // Stops the test here when no node was made, as the reads below would dereference a null
        // pointer.
        ASSERT_TRUE(made);
        // NaN is unequal to itself, so an expected NaN needs its own check instead of a
        // comparison.
        if (std::isnan(test.expected))
            EXPECT_TRUE(std::isnan(made->value()));
        else
            EXPECT_DOUBLE_EQ(made->value(), test.expected);
    }
}

// Both zeros compare equal to 0 and both are logged as 0.0, so one expected text serves the two
// rounds. The second read takes the cached 1.0 and therefore adds no second warning.
TEST(ExpressionNodes, DivisionByZeroOfEitherSignGivesOneAndWarnsOnce)
{
    for (double zero : {0.0, -0.0}) {
        LogCapture log;
        const auto division = VXDivideFunction::make({constant(5), constant(zero)});
        EXPECT_EQ(division->value(), 1.0);
        EXPECT_EQ(division->value(), 1.0);
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Warning: Trying to divide 5.0 by 0.0")});
    }
}

TEST(ExpressionNodes, SwitchReadsOnlyTheChosenBranch)
{
    for (double condition : {1.0, 0.0, kNaN}) {
        auto chosen = std::make_shared<CountingValue>(1);
        auto other = std::make_shared<CountingValue>(2);
        const bool positive = condition > 0;
        // The chosen leaf holds 1 and moves with the condition: it is the second parameter for 1.0
        // and the third for 0.0 and NaN. The expected value is thus 1.0 in every round, and the
        // read counters tell whether the other branch was touched.
        const auto node = VXSwitchFunction::make({constant(condition), positive ? chosen : other, positive ? other : chosen});
        EXPECT_EQ(node->value(), 1.0);
        EXPECT_EQ(chosen->reads, 1);
        EXPECT_EQ(other->reads, 0);
    }
}

TEST(ExpressionNodes, ValueIsComputedOnceUntilAnInputChanges)
{
    // (v + counted) * counted2: a change of v empties both caches on its way to the root.
    auto variable = std::make_shared<VXVariableValue>(1.0);
    auto counted = std::make_shared<CountingValue>(2);
    auto outer = std::make_shared<CountingValue>(10);
    const auto sum = VXAddFunction::make({variable, counted});
    const auto product = VXMultiplyFunction::make({sum, outer});

    EXPECT_EQ(product->value(), 30.0);
    EXPECT_EQ(product->value(), 30.0);
    EXPECT_EQ(counted->reads, 1);
    EXPECT_EQ(outer->reads, 1);

    // Registered after the first reads, so it counts just what the setValue calls cause at the
    // root.
    ChangeCounter rootChanges(product.get());
    variable->setValue(1.0); // the same number still counts as a change
    EXPECT_EQ(rootChanges.count, 1);
    EXPECT_EQ(product->value(), 30.0);
    // Both leaves are read again although neither changed: a node caches its own result, not the
    // numbers of its parameters, so a recomputation asks each parameter once more.
    EXPECT_EQ(counted->reads, 2);
    EXPECT_EQ(outer->reads, 2);

    variable->setValue(4.0);
    // (4 + 2) * 10 = 60; a cache left filled at either level would still give 30.
    EXPECT_EQ(product->value(), 60.0);
}

TEST(ExpressionNodes, SharedParameterServesEveryParent)
{
    auto variable = std::make_shared<VXVariableValue>(2.0);
    // The same variable fills both parameter places and also feeds the sine. One change has to
    // reach both parents, and the square has to use the new number twice: 2 * 2 = 4, then 3 * 3 =
    // 9.
    const auto square = VXMultiplyFunction::make({variable, variable});
    const auto sine = VXSinFunction::make({variable});
    EXPECT_EQ(square->value(), 4.0);
    EXPECT_DOUBLE_EQ(sine->value(), std::sin(2.0));
    variable->setValue(3.0);
    EXPECT_EQ(square->value(), 9.0);
    EXPECT_DOUBLE_EQ(sine->value(), std::sin(3.0));
}

TEST(ExpressionNodes, RandomKeepsItsNumberUntilItsLimitChanges)
{
    auto limit = std::make_shared<VXVariableValue>(1.0);
    const auto random = VXRandomFunction::make({limit});
    const double first = random->value();
    EXPECT_GE(first, 0.0);
    EXPECT_LE(first, 1.0);
    EXPECT_EQ(random->value(), first);

    // The limit may be negative, in which case the draw lies between it and 0. If the node kept
    // its old random fraction and merely scaled it by the new limit, the result would be exactly
    // -first, which the last check rules out.
    limit->setValue(-1.0);
    const double drawn = random->value();
    EXPECT_LE(drawn, 0.0);
    EXPECT_GE(drawn, -1.0);
    EXPECT_NE(drawn, -first); // a new draw (equal only with a chance of one in four billion)
}

TEST(ExpressionNodes, WrongParameterCountsMakeNoNode)
{
    LogCapture log;
    EXPECT_FALSE(VXSinFunction::make({constant(1), constant(2)}));
    // Compared before the other refusals below, which could add lines to the same capture.
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("Warning: Function VXSinFunction has wrong number or arguments: Expected 1 got 2")});
    EXPECT_FALSE(VXAddFunction::make({constant(1)}));
    EXPECT_FALSE(VXFunction::functionWithName(QStringLiteral("random"), {}));
    EXPECT_TRUE(VXSwitchFunction::make({constant(1), constant(2), constant(3)}));
}

TEST(ExpressionNodes, NamesAndPrioritiesComeFromTheTables)
{
    EXPECT_FALSE(VXFunction::functionWithName(QStringLiteral("tan"), {constant(1)}));
    EXPECT_FALSE(VXFunction::operatorWithName(QStringLiteral("^"), {constant(1), constant(2)}));
    // The node reports the spelling of the table, not the one it was asked for with.
    EXPECT_EQ(VXFunction::functionWithName(QStringLiteral("Cos"), {constant(1)})->functionName(), QStringLiteral("cos"));

    // A higher priority binds more tightly, so "*" at 40 is grouped before "+" at 20. Priority 0
    // means that the text is no operator.
    const struct {
        const char* symbol;
        int priority;
    } priorities[] = {{"+", 20}, {"-", 20}, {"*", 40}, {"/", 40}, {"%", 40}, {"^", 0}, {"", 0}};
    for (const auto& entry : priorities) {
        EXPECT_EQ(VXFunction::operatorPriority(QString::fromLatin1(entry.symbol)), entry.priority) << entry.symbol;
        const auto made = VXFunction::operatorWithName(QString::fromLatin1(entry.symbol), {constant(1), constant(2)});
        // Symbols without a priority have no node to inspect, so the checks below would
        // dereference null.
        if (entry.priority == 0)
            continue;
        ASSERT_TRUE(made);
        EXPECT_EQ(made->functionName(), QString::fromLatin1(entry.symbol));
        EXPECT_EQ(made->operatorPriority(), entry.priority);
    }
    // Pins the size of the function table; adding or removing a function means changing this
    // number too.
    EXPECT_EQ(kVXFunctionTable().size(), 5u);
}

TEST(ExpressionNodes, ReplacingAParameterMovesTheObservation)
{
    auto oldInput = std::make_shared<VXVariableValue>(1.0);
    auto newInput = std::make_shared<VXVariableValue>(5.0);
    const auto sum = VXAddFunction::make({oldInput, constant(2)});
    EXPECT_EQ(sum->value(), 3.0);

    ChangeCounter changes(sum.get());
    // Replacing counts as a change of the sum itself: it posts one notification and drops the
    // cached 1 + 2 = 3, so the next read gives 5 + 2 = 7.
    sum->replaceParameterAt(0, newInput);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(sum->value(), 7.0);

    // The sum must have stopped observing the old input, so the count stays at 1, while a change
    // of the new input raises it to 2.
    oldInput->setValue(100);
    EXPECT_EQ(changes.count, 1);
    newInput->setValue(6);
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(sum->value(), 8.0);
}

// Index 2 is one past the last parameter and is refused, so replacing cannot be used to append. A
// negative index has its own warning. In both cases the node posts nothing and keeps its
// parameters, which is why one sum can serve all rounds.
TEST(ExpressionNodes, ReplacingOutsideTheParametersChangesNothing)
{
    const auto sum = VXAddFunction::make({constant(1), constant(2)});
    const struct {
        qsizetype index;
        const char* warning;
    } cases[] = {
        {2, "Warning: Cannot add parameter 'Constant: 9.0' (count 2 <= index 2) of function "
            "VXAddFunction(Constant: 1.0, Constant: 2.0)"},
        {-1, "Warning: Negative index for parameter 'Constant: 9.0' of VXAddFunction(Constant: 1.0, Constant: 2.0)"},
    };
    for (const auto& test : cases) {
        LogCapture log;
        ChangeCounter changes(sum.get());
        sum->replaceParameterAt(test.index, constant(9));
        EXPECT_EQ(log.lines(), QStringList{QString::fromLatin1(test.warning)});
        EXPECT_EQ(changes.count, 0);
        EXPECT_EQ(sum->numberOfParameters(), 2);
        EXPECT_EQ(sum->value(), 3.0);
    }
}

TEST(ExpressionNodes, BaseFunctionIsAnEmptyNode)
{
    // The base class accepts the two constants without keeping them: the node ends up with no
    // parameters, an empty name and the value 0, and its text is just the brackets.
    const auto empty = VXFunction::make({constant(1), constant(2)});
    EXPECT_EQ(empty->numberOfParameters(), 0);
    EXPECT_EQ(empty->functionName(), QString());
    EXPECT_EQ(empty->value(), 0.0);
    EXPECT_EQ(empty->stringDescription(), QStringLiteral("()"));
    EXPECT_EQ(empty->description(), QStringLiteral("VXFunction()"));
}

// A function whose formula expects another count than it was made with, to reach the guards of
// the shared evaluation.
class MismatchedFunction final : public VXFunction {
public:
    static std::shared_ptr<MismatchedFunction> make(const VXExpressionList& parameters, qsizetype expected)
    {
        // Passing the list's own size as the wanted count lets a list of any length through the
        // check made at construction. The differing count goes into m_expected, where value()
        // finds it.
        auto node = adopt(new MismatchedFunction, parameters, parameters.size());
        node->m_expected = expected;
        return node;
    }
    double value() override
    {
        // The formula reads parameter 0 alone, so surplus parameters do not alter the result: for
        // 1 and 2 with one expected it is 1 * 10 = 10. With too few parameters the shared guard
        // answers 0 in place of the formula.
        return valueIfParameters(m_expected, [this] { return parameterValue(0) * 10; });
    }

protected:
    QString className() const override { return QStringLiteral("MismatchedFunction"); }

private:
    qsizetype m_expected = 0;
};

TEST(ExpressionNodes, EvaluationGuardsTheParameterCount)
{
    {
        LogCapture log;
        const auto tooFew = MismatchedFunction::make({constant(1)}, 2);
        EXPECT_EQ(tooFew->value(), 0.0);
        EXPECT_EQ(tooFew->value(), 0.0); // not cached: warns again
        EXPECT_EQ(log.lines().size(), 2);
        EXPECT_EQ(log.lines().value(0),
                  QStringLiteral("Warning: Cannot evaluate function MismatchedFunction(Constant: 1.0) \u2013 too few parameters!"));
        // The class overrides value() and className() but not functionName(), so the inherited
        // fallback name appears.
        EXPECT_EQ(tooFew->functionName(), QStringLiteral("unknownFunction"));
    }
    {
        LogCapture log;
        const auto tooMany = MismatchedFunction::make({constant(1), constant(2)}, 1);
        EXPECT_EQ(tooMany->value(), 10.0);
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral(
                                   "Warning: Function MismatchedFunction(Constant: 1.0, Constant: 2.0) has too many parameters.")});
    }
}

// A description names the class and describes each parameter in turn. It may use an exponent, as
// in 1e-05, which the printed expression text has to avoid because the parser could not read it
// back.
TEST(ExpressionNodes, DescriptionsNameTheClassesAndValues)
{
    EXPECT_EQ(VXSinFunction::make({constant(1)})->description(), QStringLiteral("VXSinFunction(Constant: 1.0)"));
    EXPECT_EQ(VXSubstractFunction::make({std::make_shared<VXVariableValue>(0.25), constant(1e-5)})->description(),
              QStringLiteral("VXSubstractFunction(Variable: 0.25, Constant: 1e-05)"));
    EXPECT_EQ(kVXPiValue()->description(), QStringLiteral("Constant: 3.141592653589793"));
    EXPECT_EQ(kVXZeroValue()->value(), 0.0);
    EXPECT_EQ(kVXOneValue()->value(), 1.0);
}

// The parser groups operators of equal priority from the left, so a right operand of equal
// priority needs brackets: 1 - (2 - 3) is 2, but 1 - 2 - 3 is -4. The rule holds for "+" as well,
// which keeps the shape of the tree. Function arguments need no brackets, since commas separate
// them. A constant of -1 is written as 0.0 - 1.0 because the parser knows no leading minus.
TEST(ExpressionNodes, OperatorTextsBracketWhatTheParserWouldGroupOtherwise)
{
    const auto a = constant(1);
    const auto b = constant(2);
    const auto c = constant(3);
    const auto op = [](const char* symbol, VXExpressionPointer left, VXExpressionPointer right) -> VXExpressionPointer {
        return VXFunction::operatorWithName(QString::fromLatin1(symbol), {left, right});
    };
    const struct {
        VXExpressionPointer tree;
        const char* text;
    } cases[] = {
        {op("*", op("+", a, b), c), "(1.0 + 2.0) * 3.0"},
        {op("+", a, op("*", b, c)), "1.0 + 2.0 * 3.0"},
        {op("-", op("-", a, b), c), "1.0 - 2.0 - 3.0"},
        {op("-", a, op("-", b, c)), "1.0 - (2.0 - 3.0)"},
        {op("/", a, op("/", b, c)), "1.0 / (2.0 / 3.0)"},
        {op("+", a, op("+", b, c)), "1.0 + (2.0 + 3.0)"},
        {op("%", op("*", a, b), op("+", b, c)), "1.0 * 2.0 % (2.0 + 3.0)"},
        {VXFunction::functionWithName(QStringLiteral("interpolate"), {a, op("-", b, c), constant(0.5)}),
         "interpolate(1.0, 2.0 - 3.0, 0.5)"},
        {op("*", VXSinFunction::make({op("+", a, b)}), c), "sin(1.0 + 2.0) * 3.0"},
        {op("*", constant(-1), a), "(0.0 - 1.0) * 1.0"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.tree->stringDescription(), QString::fromLatin1(test.text));
}

TEST(ExpressionNodes, VariableValueBoundsPostNothingAndPropertiesWorkByName)
{
    VXVariableValue variable(0.5);
    // A new variable has the bounds 0 and 1. They do not limit its value: other tests here set 4.0
    // on a variable with these bounds and read 4.0 back.
    EXPECT_EQ(variable.minValue(), 0.0);
    EXPECT_EQ(variable.maxValue(), 1.0);
    ChangeCounter changes(&variable);
    variable.setMinValue(-3);
    variable.setMaxValue(3);
    EXPECT_EQ(changes.count, 0);

    // Setting the value by property name has to post a change just as setValue does, or trees that
    // use the variable would keep old results.
    EXPECT_TRUE(variable.setProperty("value", 2.5));
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(variable.value(), 2.5);
    EXPECT_EQ(variable.property("maxValue").toDouble(), 3.0);
    EXPECT_EQ(variable.description(), QStringLiteral("Variable: 2.5"));
}

TEST(ExpressionNodes, ADroppedNodeStopsObserving)
{
    // Every change posted by any node: a node that hears its input posts its own change.
    int posted = 0;
    auto &center = platform::foundation::NotificationCenter::defaultCenter();
    const auto token = center.addObserver(kVXExpressionDidChangeNotification, nullptr,
                                          [&posted](const platform::foundation::Notification &) { ++posted; });
    auto variable = std::make_shared<VXVariableValue>(1.0);
    {
        const auto sine = VXSinFunction::make({variable});
        // Fills the sine's cache, so that the following change has a stored result to discard.
        sine->value();
        variable->setValue(2.0);
        EXPECT_EQ(posted, 2) << "the variable's change and the sine's";
    }
    posted = 0;
    variable->setValue(3.0);
    // The default center outlives this test and the callback refers to the local counter, so the
    // observer has to be removed before the function returns.
    center.removeObserver(token);
    EXPECT_EQ(posted, 1) << "only the variable's: the dropped sine no longer hears it";
}

} // namespace
