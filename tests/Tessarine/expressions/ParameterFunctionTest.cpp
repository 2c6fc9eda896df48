/*
 * Checks how an automatic variable set turns names into variables and how parameter functions are
 * built over variable sets. A name of the proxy pattern leads to one of the default proxies or,
 * failing that, to the first variable found, while another name creates a variable in the set
 * itself. The function tests build Linear on a parent set and follow its value back to the
 * parent's first variable. Where a warning is expected, the LogCapture has to exist before the
 * call that logs it.
 */
#include "ExpressionTestSupport.h"

#include "Tessarine/expressions/VXAutoVariableSet.h"
#include "Tessarine/expressions/VXParameterFunction.h"
#include "Tessarine/expressions/VXParameterFunctionCatalog.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using expressiontest::constant;
using platform::foundation::LogCapture;

namespace {

const QStringList kProxies{QStringLiteral("p0"), QStringLiteral("p1"), QStringLiteral("p2")};

// A parent holding p0, p1, p2 (values 10, 11, 12) under an automatic set with one description.
struct ProxyFixture {
    std::shared_ptr<VXVariableSet> parent = VXVariableSet::make();
    std::shared_ptr<VXAutoVariableSet> set;

    ProxyFixture()
    {
        for (int index = 0; index < kProxies.size(); ++index)
            parent->appendVariableNamed(kProxies.at(index), constant(10 + index));
        set = VXAutoVariableSet::make({{QStringLiteral("gain"), VXAutoVariableDescription::constant(3)}}, kProxies,
                                      parent);
    }
};

TEST(AutoVariableSet, ProxiesResolveByPositionOrToTheNearestFirstVariable)
{
    // Positions count from one, so "proxy2" takes index 1, which is p1. No number, zero, a
    // position past the third and a number too large for 64 bits all fall back to p0.
    const struct {
        const char* name;
        const char* target;
    } cases[] = {
        {"proxy2", "p1"}, {"proxy3", "p2"}, {"proxy4", "p0"}, {"proxy1", "p0"},
        {"proxy", "p0"},  {"proxy0", "p0"}, {"proxy99999999999999999999", "p0"},
    };
    for (const auto& test : cases) {
        // Each case needs a fresh fixture, because a resolved name is recorded in proxies() and
        // would carry over to the next case.
        ProxyFixture fixture;
        const VXVariablePointer variable = (*fixture.set)[QLatin1String(test.name)];
        ASSERT_TRUE(variable) << test.name;
        EXPECT_EQ(variable->name(), QLatin1String(test.target)) << test.name;
        EXPECT_EQ(fixture.set->proxies().value(QLatin1String(test.name)), QLatin1String(test.target)) << test.name;
        // The variable still belongs to the parent; the automatic set notes only the pair of names
        // and gains no variable of its own.
        EXPECT_TRUE(fixture.set->variables().isEmpty()) << test.name;
    }
}

TEST(AutoVariableSet, NamesOutsideThePatternBecomeDescribedOrDefaultVariables)
{
    // "gain" has a description and takes its 3. The others have none, so they get the default 1
    // and a warning; "proxyA" and "Proxy1" show that the pattern wants digits and a lower-case
    // start.
    const struct {
        const char* name;
        double value;
        bool warned;
    } cases[] = {{"gain", 3, false}, {"proxyA", 1, true}, {"Proxy1", 1, true}, {"speed", 1, true}};
    for (const auto& test : cases) {
        ProxyFixture fixture;
        LogCapture log;
        const VXVariablePointer variable = (*fixture.set)[QLatin1String(test.name)];
        ASSERT_TRUE(variable) << test.name;
        EXPECT_EQ(variable->value(), test.value) << test.name;
        EXPECT_EQ(log.contains(QStringLiteral("Warning: No description for Variable ") + QLatin1String(test.name)),
                  test.warned)
            << test.name;
        // The second look-up must find the variable the first one made: the same pointer, no
        // second warning and a single entry in the set.
        log.clear();
        EXPECT_EQ((*fixture.set)[QLatin1String(test.name)], variable) << test.name;
        EXPECT_TRUE(log.lines().isEmpty()) << test.name;
        EXPECT_EQ(fixture.set->variables(), VXVariableList{variable}) << test.name;
    }
}

TEST(AutoVariableSet, AResolvedProxyKeepsItsTarget)
{
    ProxyFixture fixture;
    const VXVariablePointer first = (*fixture.set)[QStringLiteral("proxy1")];
    // The set keeps the name p0, not the variable. Once p0 is removed and another of that name is
    // appended, the look-up gives the new one with 99, a different object from the first.
    fixture.parent->removeVariableAtIndex(0);
    fixture.parent->appendVariableNamed(QStringLiteral("p0"), constant(99));
    EXPECT_EQ((*fixture.set)[QStringLiteral("proxy1")]->value(), 99.0);
    EXPECT_EQ(fixture.set->proxies().value(QStringLiteral("proxy1")), QStringLiteral("p0"));
    EXPECT_NE((*fixture.set)[QStringLiteral("proxy1")], first);
}

TEST(AutoVariableSet, ProxiesWithoutAnyVariableOrLeadingBackYieldNone)
{
    // The set, its parent and the parent's parent are all empty, so there is nothing to fall back
    // on, and the failed look-up leaves no entry in proxies().
    auto empty = VXAutoVariableSet::make({}, {}, VXVariableSet::make(VXVariableSet::make()));
    EXPECT_FALSE((*empty)[QStringLiteral("proxy1")]);
    EXPECT_TRUE(empty->proxies().isEmpty());

    // "proxy2" is the second default proxy itself; "proxy3" leads to "proxy2".
    auto looping = VXAutoVariableSet::make({}, {QStringLiteral("a"), QStringLiteral("proxy2"), QStringLiteral("proxy2")},
                                           VXVariableSet::make());
    // A proxy that leads back to itself must end with no variable rather than be followed without
    // end.
    EXPECT_FALSE((*looping)[QStringLiteral("proxy2")]);
    EXPECT_FALSE((*looping)[QStringLiteral("proxy3")]);
}

TEST(AutoVariableSet, ProxyFallsBackToTheSetsOwnFirstVariable)
{
    // With no default proxies and an empty parent, the set's own variable is the only one left to
    // take.
    auto set = VXAutoVariableSet::make({}, {}, VXVariableSet::make());
    set->appendVariableNamed(QStringLiteral("own"), constant(4));
    EXPECT_EQ((*set)[QStringLiteral("proxy")]->name(), QStringLiteral("own"));
}

TEST(ParameterFunction, LinearScalesTheFirstVariableOfTheSet)
{
    auto set = VXVariableSet::make();
    auto record = std::make_shared<VXVariableValue>(0.5);
    set->appendVariableNamed(QStringLiteral("v"), record);
    // No default proxies are given, so the function takes v, the first variable of the set. Its
    // 0.5 gives 50, which means the factor starts at 100.
    const auto linear = VXParameterFunction::make(kVXBaseParameterFunctions().first(), {}, set);
    ASSERT_TRUE(linear);
    EXPECT_EQ(linear->name(), QStringLiteral("Linear"));
    EXPECT_EQ(linear->expression()->value(), 50.0);

    // The factor is a variable of the function's own set, not of the parent; the cast reaches its
    // record to read the range and to change the value below.
    const VXVariablePointer factor = linear->variableSet()->variables().value(0);
    ASSERT_TRUE(factor);
    auto* factorRecord = dynamic_cast<VXVariableValue*>(factor->expression().get());
    ASSERT_TRUE(factorRecord);
    EXPECT_EQ(factorRecord->minValue(), 1.0);
    EXPECT_EQ(factorRecord->maxValue(), 200.0);

    auto user = std::make_shared<VXVariable>(QStringLiteral("scaled"), constant(0));
    user->setFunction(linear);
    // Both records change after the function was made, and 2 * 3 = 6 shows that they are read at
    // each evaluation. The variable's own constant 0 no longer counts.
    record->setValue(2);
    factorRecord->setValue(3);
    EXPECT_EQ(user->value(), 6.0);
    EXPECT_EQ(user->function(), linear);
}

TEST(ParameterFunction, LinearOnEmptySetsDoesNotParse)
{
    // Neither an empty set nor an empty set under an empty parent holds p0, p1 or p2, so the proxy
    // in the expression finds no variable and no function is made.
    for (const auto& parent : {VXVariableSet::make(), VXVariableSet::make(VXVariableSet::make())}) {
        LogCapture log;
        EXPECT_FALSE(VXParameterFunction::make(kVXBaseParameterFunctions().first(), kProxies, parent));
        EXPECT_TRUE(log.contains(QStringLiteral("Warning: Could not initialize Function with Linear")));
    }
}

TEST(ParameterFunction, AppliedToTheSetOfItsOwnVariableIsRefused)
{
    auto set = VXVariableSet::make();
    const VXVariablePointer v = set->appendVariableNamed(QStringLiteral("v"), constant(2));
    const auto linear = VXParameterFunction::make(kVXBaseParameterFunctions().first(), {}, set);
    ASSERT_TRUE(linear);
    LogCapture log;
    // The function reads v, so accepting it would make v depend on itself. The refusal leaves v at
    // its own 2, and the function still gives 2 * 100 = 200.
    v->setFunction(linear);
    EXPECT_FALSE(v->function());
    EXPECT_EQ(v->value(), 2.0);
    EXPECT_EQ(linear->expression()->value(), 200.0);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Variable v refuses expression")));
}

TEST(ParameterFunctionCatalog, LaterDescriptionsWinAndNamesAreSorted)
{
    const VXParameterFunctionDescription first{QStringLiteral("Linear"), QStringLiteral("proxy1"), {}};
    const VXParameterFunctionDescription second{QStringLiteral("Linear"), QStringLiteral("proxy1*2"), {}};
    const VXParameterFunctionDescription other{QStringLiteral("Cubic"), QStringLiteral("proxy1*proxy1*proxy1"), {}};
    // Two descriptions share the name Linear and the one later in the list replaces the earlier.
    // The name is listed once, after Cubic, although Linear came first.
    const VXParameterFunctionCatalog catalog({first, other, second}, kProxies);
    EXPECT_EQ(catalog.functionsByName().value(QStringLiteral("Linear")).expressionString, QStringLiteral("proxy1*2"));
    EXPECT_EQ(catalog.functionNames(), (QStringList{QStringLiteral("Cubic"), QStringLiteral("Linear")}));
    EXPECT_EQ(catalog.defaultProxies(), kProxies);
}

} // namespace
