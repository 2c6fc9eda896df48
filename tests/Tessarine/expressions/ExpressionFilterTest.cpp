/*
 * Checks image filters whose inputs are computed from named variables, either saved values or
 * expressions. Reading outputImage() brings the filter's inputs up to date first: through an
 * update function if the filter has one, otherwise by writing each variable to the input named
 * after it. Most tests build a filter from a saved description, give it a 4 x 2 image at the
 * origin and read the result from the output's extent, so a translation shows up directly as the
 * rectangle's position. Variables may refer to a parent set, which is handed over on loading.
 */
#include "ExpressionTestSupport.h"

#include "Tessarine/expressions/VXExpressionBasedFilter.h"
#include "Tessarine/expressions/VXExpressionBasedFilterDescription.h"
#include "Tessarine/expressions/VXFilterUpdateFunctions.h"
#include "platform/foundation/LogCapture.h"
#include "platform/imaging/Filter.h"

#include <gtest/gtest.h>

#include <QTransform>

using namespace Tessarine;
using platform::foundation::LogCapture;
using platform::imaging::Image;

namespace {

// A 4 x 2 opaque bitmap at the origin.
Image smallImage()
{
    QImage bitmap(4, 2, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::white);
    return Image::fromBitmap(bitmap);
}

// The saved form of a variable with a fixed value. Variables with an expression use a different
// key in place of the value.
QVariantMap valueForm(const char* name, double value)
{
    return {{kVXVariableNameSaveKey, name}, {kVXVariableValueSaveKey, value}};
}

TEST(ExpressionFilter, TransformUpdateTranslatesByTheVariables)
{
    // An offset counts only when the translation of the same axis exists. The first case gives x =
    // 10 + 5 = 15, but its yOffset of 7 has no yTranslation and y stays 0; in the second, y = -2 +
    // 1 = -1. Unrelated names such as rotation are ignored.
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
        // Starts from a scale, so the test fails if the update function adds to the old transform
        // instead of replacing it. With no variables the result must be the identity.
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
    // Names are compared letter for letter, so the spelling of widthStrech and heightStrech is
    // part of what is fixed here.
    const QMap<QString, VXParameterFunctionDefaults> expected{
        {"x", {"linear", {}, std::nullopt}},
        {"y", {"linear", {{"proxy1", "proxy2"}}, std::nullopt}},
        {"rotation", {"sinus", {}, std::pair(-15.0, 15.0)}},
        {"widthStrech", {"one", {}, std::nullopt}},
        {"heightStrech", {"one", {}, std::nullopt}},
    };
    EXPECT_EQ(description.parameters, expected);
}

TEST(ExpressionFilter, OutputFollowsTheVariablesAtEachRead)
{
    const QVariantMap description{
        {kVXFilterNameSaveKey, "CIAffineTransform"},
        {kVXFilterVariableSetSaveKey,
         QVariantMap{{kKVariableSetVariablesSaveKey,
                      QVariantList{valueForm("xTranslation", 10), valueForm("xOffset", 5), valueForm("yOffset", 7)}}}},
    };
    const auto filter = VXExpressionBasedFilter::fromDescription(description, nullptr);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->filterName(), QStringLiteral("CIAffineTransform"));
    EXPECT_TRUE(filter->updateFunction());
    filter->setInputImage(smallImage());
    EXPECT_EQ(filter->inputImage().extent(), QRectF(0, 0, 4, 2));
    EXPECT_EQ(filter->outputImage().extent(), QRectF(15, 0, 4, 2));

    // A variable given a new expression moves the next output, and only that.
    (*filter->variables())[QStringLiteral("xOffset")]->updateExpressionWithString(QStringLiteral("xTranslation * 2"));
    // Changing the variable has not touched the filter yet: the transform of the last read is
    // still in place until the output is read again.
    EXPECT_EQ(filter->filter()->value(QStringLiteral("inputTransform")).value<QTransform>(), QTransform::fromTranslate(15, 0));
    // xOffset is now 10 * 2 = 20, which together with xTranslation gives 30.
    EXPECT_EQ(filter->outputImage().extent(), QRectF(30, 0, 4, 2));
}

TEST(ExpressionFilter, VariablesDriveTheInputsOfTheirNamesOnly)
{
    auto parent = VXVariableSet::make();
    parent->appendVariableNamed(QStringLiteral("Angle"), expressiontest::constant(1));
    // The input's name is "input" followed by the variable's name, and case matters: Radius
    // reaches inputRadius, while radius and Twice match no input and are only warned about.
    const QVariantMap description{
        {kVXFilterNameSaveKey, "CIMotionBlur"},
        {kVXFilterVariableSetSaveKey,
         QVariantMap{{kKVariableSetVariablesSaveKey,
                      QVariantList{valueForm("Radius", 4), valueForm("radius", 50),
                                   QVariantMap{{kVXVariableNameSaveKey, "Twice"}, {kVXVariableExpressionSaveKey, "Radius * 2"}}}}}},
    };
    const auto filter = VXExpressionBasedFilter::fromDescription(description, parent);
    ASSERT_TRUE(filter);
    EXPECT_FALSE(filter->updateFunction());
    EXPECT_EQ(filter->variables()->parentVariablesSet(), parent);
    // Read before any output, so the later comparison shows whether the parent's Angle of 1 was
    // written to the filter.
    const double defaultAngle = filter->filter()->value(QStringLiteral("inputAngle")).toDouble();

    LogCapture log;
    filter->setInputImage(smallImage());
    filter->outputImage();
    filter->outputImage();
    EXPECT_EQ(filter->filter()->value(QStringLiteral("inputRadius")).toDouble(), 4.0);
    EXPECT_EQ(filter->filter()->value(QStringLiteral("inputAngle")).toDouble(), defaultAngle); // parents are not pushed
    // Each of the two reads warns about both unmatched variables, in the order of the description.
    // The exact list also proves that Radius and the parent's Angle cause no warning.
    EXPECT_EQ(log.lines(), (QStringList{
                               "Warning: Filter CIMotionBlur does not contain inputradius",
                               "Warning: Filter CIMotionBlur does not contain inputTwice",
                               "Warning: Filter CIMotionBlur does not contain inputradius",
                               "Warning: Filter CIMotionBlur does not contain inputTwice",
                           }));
}

TEST(ExpressionFilter, BindingsSurviveSavingTheVariableSet)
{
    auto host = VXVariableSet::make();
    // The test keeps its own pointer to this record so that it can change the value after the
    // filter has been restored.
    auto hostRecord = std::make_shared<VXVariableValue>(2, 0, 10);
    host->appendVariableNamed(QStringLiteral("shift"), hostRecord);

    auto original = std::make_shared<VXExpressionBasedFilter>(QStringLiteral("CIAffineTransform"), kVXTransformFilter(),
                                                              kVXTransformUpdateFunction());
    original->setVariables(VXVariableSet::make(host));
    original->variables()->appendVariableNamed(QStringLiteral("xTranslation"), QStringLiteral("shift * 3"));
    original->variables()->appendVariableNamed(QStringLiteral("yTranslation"), std::make_shared<VXVariableValue>(1, -5, 5));

    const QVariantMap saved{{kVXFilterNameSaveKey, original->filterName()},
                            {kVXFilterVariableSetSaveKey, original->variables()->saveDescription()}};
    // The expression mentions shift, which is found in the host given here as parent.
    const auto restored = VXExpressionBasedFilter::fromDescription(saved, host);
    ASSERT_TRUE(restored);
    restored->setInputImage(smallImage());
    // x is 2 * 3 = 6 and y is the plain value 1.
    EXPECT_EQ(restored->outputImage().extent(), QRectF(6, 1, 4, 2));

    hostRecord->setValue(4);
    // The restored filter follows the live host, 4 * 3 = 12, which it could not do if saving had
    // stored the computed 6.
    EXPECT_EQ(restored->outputImage().extent(), QRectF(12, 1, 4, 2));
    // Saving again gives the same description although shift has changed, so the expression is
    // stored and not its result.
    EXPECT_EQ(restored->variables()->saveDescription(), saved.value(kVXFilterVariableSetSaveKey).toMap());
}

TEST(ExpressionFilter, DescriptionsWithoutAUsableFilterMakeNone)
{
    const struct {
        // Covers a missing name, a name that is not a string and a name that no filter has.
        QVariantMap description;
        const char* logged;
    } cases[] = {
        {{{"VariableSet", QVariantMap{}}}, "Warning: Filter description has no name {VariableSet = {}}"},
        {{{"FilterName", 12}}, "Warning: Filter description has no name {FilterName = 12}"},
        {{{"FilterName", "NoSuchFilter"}}, "Warning: Could not find filter with Name 'NoSuchFilter'"},
    };
    for (const auto& test : cases) {
        // A new capture for each case, so the exact comparison below sees that case's single
        // warning.
        LogCapture log;
        EXPECT_FALSE(VXExpressionBasedFilter::fromDescription(test.description, nullptr));
        EXPECT_EQ(log.lines(), QStringList{QString::fromUtf8(test.logged)});
    }
}

TEST(ExpressionFilter, OddDescriptionsAndNamesFallBack)
{
    auto parent = VXVariableSet::make();
    // The variable set is a list where a map is expected. The filter is still made, but with an
    // empty set that is not linked to the parent passed in.
    const auto filter = VXExpressionBasedFilter::fromDescription(
        {{kVXFilterNameSaveKey, "CIGaussianBlur"}, {kVXFilterVariableSetSaveKey, QVariantList{}}}, parent);
    ASSERT_TRUE(filter);
    EXPECT_TRUE(filter->variables()->variables().isEmpty());
    EXPECT_FALSE(filter->variables()->parentVariablesSet());

    // Unlike fromDescription(), which returns nothing for an unknown name, the constructor falls
    // back to the filter named in the description it is given.
    const VXExpressionBasedFilter unknown(QStringLiteral("NoSuchFilter"), kVXTransformFilter(), {});
    EXPECT_EQ(unknown.filterName(), QStringLiteral("CIAffineTransform"));
    ASSERT_TRUE(unknown.filter());
    EXPECT_EQ(unknown.filter()->name(), QStringLiteral("CIAffineTransform"));
    EXPECT_TRUE(unknown.variables()->variables().isEmpty());
}

} // namespace
