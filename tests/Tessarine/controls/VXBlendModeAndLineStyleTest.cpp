#include "Tessarine/controls/LineStyleSetup.h"
#include "Tessarine/controls/VX1EqualsTrueValueTransformer.h"
#include "Tessarine/controls/VXBlendModePopUpButton.h"
#include "Tessarine/controls/VXControlClasses.h"

#include "platform/appkit/ValueTransformer.h"

#include <gtest/gtest.h>

#include <QAction>

using Tessarine::BlendMode;
using Tessarine::VXBlendModePopUpButton;

TEST(VXBlendModePopUpButtonTest, OffersTwentySevenRowsWithTwoSeparators)
{
    VXBlendModePopUpButton button;
    ASSERT_EQ(button.numberOfItems(), 27);
    int separators = 0;
    for (int row = 0; row < 27; ++row) {
        separators += button.itemAtIndex(row)->isSeparator();
        EXPECT_EQ(VXBlendModePopUpButton::tag(button.itemAtIndex(row)), row);
    }
    EXPECT_EQ(separators, 2);
    EXPECT_TRUE(button.itemAtIndex(12)->isSeparator());
    EXPECT_EQ(button.blendMode(), BlendMode::normal);
    EXPECT_EQ(button.itemAtIndex(24)->text(), QStringLiteral("Xor"));
}

TEST(VXBlendModePopUpButtonTest, ReducedListLeavesOutTheAlphaModes)
{
    VXBlendModePopUpButton button;
    button.setSupportsAlphaBlendModes(false);
    ASSERT_EQ(button.numberOfItems(), 20);
    button.selectItemAtIndex(16);
    EXPECT_EQ(button.blendMode(), BlendMode::luminosity);
    button.setBlendMode(BlendMode::sourceIn);
    EXPECT_EQ(button.indexOfSelectedItem(), 16);
    button.selectItemWithTitle(QStringLiteral("Plus Lighter"));
    EXPECT_EQ(button.blendMode(), BlendMode::plusLighter);
    EXPECT_EQ(int(button.blendMode()), 27);
    button.setSupportsAlphaBlendModes(false);
    EXPECT_EQ(button.numberOfItems(), 20) << "rebuilt, not added to";
}

TEST(VXBlendModePopUpButtonTest, ModesNoItemOffersLeaveTheSelection)
{
    VXBlendModePopUpButton button;
    button.setBlendMode(BlendMode::hue);
    EXPECT_EQ(button.indexOfSelectedItem(), 13);
    for (BlendMode unoffered : {BlendMode::destinationOver, BlendMode::copy, BlendMode::clear}) {
        button.setBlendMode(unoffered);
        EXPECT_EQ(button.blendMode(), BlendMode::hue) << int(unoffered);
    }
    button.setBlendMode(BlendMode::destinationAtop);
    EXPECT_EQ(button.indexOfSelectedItem(), 23);
}

TEST(LineStyleSetupTest, EveryButtonGetsItsOwnCopyOfThreePictureItems)
{
    platform::controls::PopUpButton first, second;
    Tessarine::VXLineSetupJoinStyleButton(&first);
    Tessarine::VXLineSetupJoinStyleButton(&second);
    Tessarine::VXLineSetupJoinStyleButton(&second);
    ASSERT_EQ(first.numberOfItems(), 3);
    ASSERT_EQ(second.numberOfItems(), 3);
    EXPECT_EQ(platform::controls::PopUpButton::tag(first.itemAtIndex(0)), 2);
    EXPECT_FALSE(first.itemAtIndex(0)->icon().isNull());
    EXPECT_TRUE(first.itemAtIndex(0)->text().isEmpty());
    first.selectItemAtIndex(2);
    second.selectItemAtIndex(1);
    EXPECT_EQ(first.indexOfSelectedItem(), 2);
    EXPECT_NE(first.itemAtIndex(0), second.itemAtIndex(0));
    Tessarine::VXLineSetupJoinStyleButton(nullptr);
}

TEST(LineStyleSetupTest, CapAndAlignmentTagsAreThePlatformsValues)
{
    platform::controls::PopUpButton caps, alignments;
    Tessarine::VXLineSetupCapStyleButton(&caps);
    Tessarine::VXLineSetupAlignmentButton(&alignments);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(platform::controls::PopUpButton::tag(caps.itemAtIndex(i)), i);
        EXPECT_FALSE(caps.itemAtIndex(i)->icon().isNull());
        EXPECT_FALSE(alignments.itemAtIndex(i)->icon().isNull());
    }
    EXPECT_EQ(platform::controls::PopUpButton::tag(alignments.itemAtIndex(2)), Tessarine::kVXLineStyleAlignmentOuter);
}

TEST(VX1EqualsTrueValueTransformerTest, OneIsTrueEitherWay)
{
    Tessarine::VX1EqualsTrueValueTransformer transformer;
    struct Case {
        QVariant value;
        bool expected;
    };
    const std::vector<Case> forward = {
        {QVariant(1), true},       {QVariant(qint64(1)), true}, {QVariant(1.0), true},
        {QVariant(true), true},    {QVariant(0), false},        {QVariant(2), false},
        {QVariant(-1), false},     {QVariant(1.5), false},      {QVariant(QStringLiteral("1")), false},
        {QVariant(), false},
    };
    for (const Case &test : forward) {
        const QVariant result = transformer.transformedValue(test.value);
        EXPECT_EQ(result.typeId(), QMetaType::Bool) << test.value.toString().toStdString();
        EXPECT_EQ(result.toBool(), test.expected) << test.value.toString().toStdString();
    }
    EXPECT_EQ(transformer.reverseTransformedValue(true).toLongLong(), 1);
    EXPECT_EQ(transformer.reverseTransformedValue(false).toLongLong(), 0);
    EXPECT_EQ(transformer.reverseTransformedValue(QVariant()).toLongLong(), 0);
    EXPECT_EQ(transformer.reverseTransformedValue(QVariant()).typeId(), QMetaType::LongLong);
    EXPECT_EQ(transformer.reverseTransformedValue(1).toLongLong(), 0) << "a number is no flag";
    EXPECT_TRUE(transformer.allowsReverseTransformation());
}

TEST(VX1EqualsTrueValueTransformerTest, InterfaceFilesFindItByName)
{
    Tessarine::registerControlClasses();
    EXPECT_TRUE(platform::appkit::ValueTransformer::valueTransformerForName(QStringLiteral("VX1EqualsTrueValueTransformer")));
}
