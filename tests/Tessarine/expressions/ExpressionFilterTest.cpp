#include "ExpressionTestSupport.h"

#include "Tessarine/expressions/VXExpressionBasedFilterDescription.h"
#include "Tessarine/expressions/VXFilterUpdateFunctions.h"
#include "platform/imaging/Filter.h"

#include <gtest/gtest.h>

#include <QTransform>

using namespace Tessarine;

namespace {

TEST(ExpressionFilter, TransformUpdateTranslatesByTheVariables)
{
    const struct {
        QMap<QString, double> variables;
        QPointF translation;
    } cases[] = {
        {{{"xTranslation", 10}, {"xOffset", 5}, {"yOffset", 7}}, {15, 0}},
        {{{"xTranslation", 3}, {"yTranslation", -2}, {"yOffset", 1}}, {3, -1}},
        {{{"yTranslation", 4}}, {0, 4}},
        {{{"xOffset", 5}, {"rotation", 9}}, {0, 0}},
        {{}, {0, 0}},
    };
    for (const auto& test : cases) {
        expressiontest::VariableTable variables;
        for (auto entry = test.variables.cbegin(); entry != test.variables.cend(); ++entry)
            variables.add(entry.key(), entry.value());
        const auto filter = platform::imaging::Filter::make(kVXTransformFilter().filterName);
        ASSERT_TRUE(filter);
        filter->setValue(QStringLiteral("inputTransform"), QTransform::fromScale(2, 2));

        kVXFilterUpdateFunctions().value(QStringLiteral("CIAffineTransform"))(variables, *filter);
        EXPECT_EQ(filter->value(QStringLiteral("inputTransform")).value<QTransform>(),
                  QTransform::fromTranslate(test.translation.x(), test.translation.y()))
            << test.translation.x() << ", " << test.translation.y();
    }
}

TEST(ExpressionFilter, OnlyTheTransformFilterHasAnUpdateFunction)
{
    EXPECT_EQ(kVXFilterUpdateFunctions().keys(), QStringList{QStringLiteral("CIAffineTransform")});
}

TEST(ExpressionFilter, TransformDescriptionNamesItsParameterFunctions)
{
    const VXExpressionBasedFilterDescription& description = kVXTransformFilter();
    EXPECT_EQ(description.filterName, QStringLiteral("CIAffineTransform"));
    const QMap<QString, VXParameterFunctionDefaults> expected{
        {"x", {"linear", {}, std::nullopt}},
        {"y", {"linear", {{"proxy1", "proxy2"}}, std::nullopt}},
        {"rotation", {"sinus", {}, std::pair(-15.0, 15.0)}},
        {"widthStrech", {"one", {}, std::nullopt}},
        {"heightStrech", {"one", {}, std::nullopt}},
    };
    EXPECT_EQ(description.parameters, expected);
}

} // namespace
