/*
 * Checks filters built by wiring others together, and the constructor that makes filters by name.
 * The fixture chains two offset filters, so the left edge of the output is simply the sum of both
 * amounts, which shows whether values reached each stage. The generator wires and exports keys,
 * while the group it returns is what takes values and computes; later generator calls still change
 * that same group. Tests then cover caching, shared input names, copies, refused wiring and
 * nesting.
 */
#include "EffectTestFilter.h"

#include "library/filters/VXFilterConstructor.h"
#include "library/filters/VXFilterGenerator.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

using platform::foundation::LogCapture;
using platform::imaging::Filter;
using platform::imaging::Image;

namespace {

const QString amount = QStringLiteral("inputAmount");
const QString imageKey = QStringLiteral("inputImage");
const QString output = QStringLiteral("outputImage");

// Two offset filters in a row: the first moves by "firstAmount", the second by "secondAmount".
class TwoStageGroup : public ::testing::Test {
protected:
    void SetUp() override
    {
        EffectTestFilter::registerOnce();
        generator = VXFilterGenerator::filterGenerator();
        // Without a third argument a key is exported under its own name. Both stages have an input
        // called inputAmount, so those two need distinct outer names.
        generator->exportKey(imageKey, first);
        generator->exportKey(amount, first, QStringLiteral("firstAmount"));
        generator->connectObject(first, output, second, imageKey);
        generator->exportKey(amount, second, QStringLiteral("secondAmount"));
        generator->exportKey(output, second);
        group = generator->filter();
        // The picture starts at x = 0, so whatever x the output has comes from the offsets alone.
        group->setValue(imageKey, QVariant::fromValue(Image::fromColour(Qt::blue).cropped(QRectF(0, 0, 10, 10))));
    }

    // Takes the plain filter type, so the same reading works for the group and for its copies.
    static double outputX(const Filter &filter) { return filter.value(output).value<Image>().extent().x(); }

    std::shared_ptr<Filter> first = std::make_shared<EffectTestFilter>();
    std::shared_ptr<Filter> second = std::make_shared<EffectTestFilter>();
    std::unique_ptr<VXFilterGenerator> generator;
    std::shared_ptr<VXGroupedFilter> group;
};

}  // namespace

// Counts the stages that run again. An unchanged second read runs none. Changing the second amount
// reruns only the second stage, one more. Changing the first amount reruns the first stage and the
// second that depends on it, two more, hence + 3 in total.
TEST_F(TwoStageGroup, ReadingRecomputesOnlyWhatChanged)
{
    group->setValue(QStringLiteral("firstAmount"), 3.0);
    group->setValue(QStringLiteral("secondAmount"), 4.0);
    EXPECT_EQ(outputX(*group), 7);
    const int afterFirstRead = group->recomputations();

    EXPECT_EQ(outputX(*group), 7);
    EXPECT_EQ(group->recomputations(), afterFirstRead);

    group->setValue(QStringLiteral("secondAmount"), 1.0);
    EXPECT_EQ(outputX(*group), 4);
    EXPECT_EQ(group->recomputations(), afterFirstRead + 1);

    group->setValue(QStringLiteral("firstAmount"), 0.0);
    EXPECT_EQ(outputX(*group), 1);
    EXPECT_EQ(group->recomputations(), afterFirstRead + 3);
    EXPECT_EQ(group->value(QStringLiteral("firstAmount")).toDouble(), 0.0);
    // Inputs are listed in the order they were exported, and the text ends with a space.
    EXPECT_EQ(group->description(), QStringLiteral("<- inputImage firstAmount secondAmount -> outputImage "));
}

TEST_F(TwoStageGroup, OneNameCanDriveSeveralInnerInputs)
{
    // Exporting a second input under a name already used for an input is allowed and adds to it:
    // the value 5 reaches both stages and gives 10. The name is still listed once.
    generator->exportKey(amount, first, QStringLiteral("both"));
    generator->exportKey(amount, second, QStringLiteral("both"));
    group->setValue(QStringLiteral("both"), 5.0);
    EXPECT_EQ(outputX(*group), 10);
    EXPECT_EQ(group->inputKeys().count(QStringLiteral("both")), 1);
}

TEST_F(TwoStageGroup, ACopyComputesTheSameAndChangesApart)
{
    group->setValue(QStringLiteral("firstAmount"), 2.0);
    group->setValue(QStringLiteral("secondAmount"), 3.0);
    // The copy takes over the values set so far, 2 + 3 = 5. Setting 10 on it gives 12 there while
    // the original stays at 5, so the inner filters aren't shared.
    const auto copied = group->copy();
    EXPECT_EQ(outputX(*copied), 5);
    copied->setValue(QStringLiteral("secondAmount"), 10.0);
    EXPECT_EQ(outputX(*copied), 12);
    EXPECT_EQ(outputX(*group), 5);
}

TEST_F(TwoStageGroup, ConflictingExportsAndCyclesAreRefused)
{
    LogCapture log;
    // A name can't serve as both input and output. The first call tries an output under an input's
    // name, the second an input under an output's name, and the third a key the filter doesn't
    // have; each is logged and not carried out.
    generator->exportKey(output, second, QStringLiteral("firstAmount"));
    EXPECT_TRUE(log.contains(QStringLiteral("VXGroupedFilter: Key firstAmount is already exported as an input key.")));
    generator->exportKey(amount, second, QStringLiteral("outputImage"));
    EXPECT_TRUE(log.contains(QStringLiteral("VXGroupedFilter: Key outputImage is already exported as an output key.")));
    generator->exportKey(QStringLiteral("inputNothing"), first);
    EXPECT_TRUE(log.contains(QStringLiteral("VXGroupedFilter: Cannot export inputNothing as it is neither an input nor output key.")));

    log.clear();
    // The first stage already feeds the second, so feeding the second back into the first would
    // close a loop. After the refusal the chain works as before: 1 plus an amount never set here
    // gives 1.
    generator->connectObject(second, output, first, imageKey);
    EXPECT_TRUE(log.contains(QStringLiteral("cycle")));
    group->setValue(QStringLiteral("firstAmount"), 1.0);
    EXPECT_EQ(outputX(*group), 1);
}

TEST_F(TwoStageGroup, AGroupInsideAGroupOffersWhatItExports)
{
    // The same inner output is exported twice, so the group has two output names for one result.
    generator->exportKey(output, second, QStringLiteral("shifted"));
    group->setValue(QStringLiteral("firstAmount"), 2.0);
    // Seen as a plain filter, the inner group still names its own outputs.
    const Filter &plain = *group;
    EXPECT_EQ(plain.outputKeys(), (QStringList{output, QStringLiteral("shifted")}));

    auto outer = VXFilterGenerator::filterGenerator();
    // Capturing starts before the outer exports. An empty log shows that the outer generator
    // recognised both keys of the inner group, one as an output and one as an input.
    LogCapture log;
    outer->exportKey(QStringLiteral("shifted"), group);
    outer->exportKey(QStringLiteral("secondAmount"), group);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    // Set on the outer group, the value passes through the inner group to its second stage: 2 + 5
    // = 7. The inner group already holds the picture, so the outer one needn't export it.
    outer->filter()->setValue(QStringLiteral("secondAmount"), 5.0);
    EXPECT_EQ(outer->filter()->value(QStringLiteral("shifted")).value<Image>().extent().x(), 7);
}

TEST(FilterConstructor, MakesFiltersByFilterNameAndByClassName)
{
    EffectTestFilter::registerOnce();
    // The registered description links a display name to the class that implements it, and from
    // then on either name makes the filter.
    VXFilterConstructor::registerFilterInDescription(
        {{QStringLiteral("CIPlugInFilterList"),
          QVariantMap{{QStringLiteral("Offset Picture"), QVariantMap{{QStringLiteral("CIFilterClass"), EffectTestFilter::className}}}}}});
    for (const QString &name : {QStringLiteral("Offset Picture"), EffectTestFilter::className}) {
        const auto made = VXFilterConstructor::sharedFilterConstructor().filterWithName(name);
        ASSERT_NE(made, nullptr) << name.toStdString();
        // Whichever name was asked for, the filter made reports its class name.
        EXPECT_EQ(made->name(), EffectTestFilter::className);
        EXPECT_NE(Filter::make(name), nullptr) << name.toStdString();
    }
    EXPECT_EQ(VXFilterConstructor::sharedFilterConstructor().descriptionForClassName(EffectTestFilter::className)
                  .value(QStringLiteral("CIFilterClass")),
              EffectTestFilter::className);
    EXPECT_EQ(VXFilterConstructor::sharedFilterConstructor().filterWithName(QStringLiteral("Never Registered")), nullptr);
}
