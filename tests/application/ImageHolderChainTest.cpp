/*
 * Checks the effects chain of an image holder: its order, the links between its effects, its
 * delayed runs, the release of its images and its copies on the pasteboard. The fixture settles a
 * holder with a 60 by 40 picture and no effects, so that a test sees its own changes alone. Tests
 * let time pass with pump() and compare effectRuns() before and after, since a change to the chain
 * is not rendered at once.
 */
#include "HolderFixtures.h"

#include "library/effects/VXEffectsCatalog.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/LogCapture.h"

using namespace holdertest;

namespace {

QStringList namesOf(const LMBasicImageholderView &holder)
{
    QStringList names;
    for (const auto &effect : holder.effectsChain())
        names.append(effect->name());
    return names;
}

}  // namespace

class ChainTest : public HolderTest {
protected:
    // The load and the first showing are let run out here; otherwise a run they caused could fall
    // after a test has read effectRuns() and be counted as its own.
    void SetUp() override
    {
        HolderTest::SetUp();
        holder->loadImage(nullptr, writePicture(inPackage(QStringLiteral("p.png")), QSize(60, 40), Qt::red));
        showHolder();
        pump(1.0);
        finishRenders();
    }
};

TEST_F(ChainTest, EffectsAddedWithinATenthOfASecondRunTheChainOnce)
{
    // The three pauses of 0.03 add up to 0.09, so the count must still stand when the loop ends.
    // The further 0.1 makes 0.19 since the first effect and 0.13 since the last, and one run
    // covers all three.
    const int before = holder->effectRuns();
    for (const QString &name : {QStringLiteral("Invert"), QStringLiteral("VXSimpleShadow"), QStringLiteral("Blur")}) {
        holder->addEffect(effectNamed(name));
        pump(0.03);
    }
    EXPECT_EQ(holder->effectRuns(), before);
    pump(0.1);
    EXPECT_EQ(holder->effectRuns(), before + 1);
    EXPECT_EQ(namesOf(*holder), (QStringList{QStringLiteral("Invert"), QStringLiteral("VXSimpleShadow"), QStringLiteral("Blur")}));
    // The last effect hands its result to the holder.
    EXPECT_EQ(holder->effectsChain().back()->successor(), holder.get());
}

TEST_F(ChainTest, AnUnknownEffectIsSkippedAndTheOthersKeepTheirOrder)
{
    platform::foundation::LogCapture log;
    // Of four entries two survive: an unknown name and an entry that is no dictionary are dropped
    // without ending the setup.
    holder->setupEffects({QVariantMap{{QStringLiteral("name"), QStringLiteral("Invert")}},
                          QVariantMap{{QStringLiteral("name"), QStringLiteral("NoSuchEffect")}},
                          QStringLiteral("not a dictionary"),
                          QVariantMap{{QStringLiteral("name"), QStringLiteral("Blur")}}});
    EXPECT_EQ(namesOf(*holder), (QStringList{QStringLiteral("Invert"), QStringLiteral("Blur")}));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: No effect for dict:")));
}

TEST_F(ChainTest, MovesAndRemovalsOutsideTheChainChangeNothing)
{
    holder->addEffect(effectNamed(QStringLiteral("Invert")));
    holder->addEffect(effectNamed(QStringLiteral("Blur")));
    platform::foundation::LogCapture log;
    // With two effects the valid indexes are 0 and 1, so 2 is refused and not taken as "append".
    holder->moveEffectFromIndex(0, 2);
    holder->moveEffectFromIndex(-1, 0);
    holder->removeEffectAtIndex(2);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning tried to move effect #0 -> #2 (count = 2)")));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Tried to remove Effect 2 out of Range 2")));
    EXPECT_EQ(namesOf(*holder), (QStringList{QStringLiteral("Invert"), QStringLiteral("Blur")}));
    holder->moveEffectFromIndex(1, 0);
    EXPECT_EQ(namesOf(*holder), (QStringList{QStringLiteral("Blur"), QStringLiteral("Invert")}));
    // The successors are checked after the delay: the new front, Blur, must hand on to Invert.
    pump(0.2);
    EXPECT_EQ(holder->effectsChain().front()->successor(), holder->effectsChain().back().get());
}

TEST_F(ChainTest, ImagesAreReleasedAMinuteAfterLeavingTheWindowAndRebuiltOnReturn)
{
    holder->addEffect(effectNamed(QStringLiteral("Invert")));
    pump(0.2);
    // The reference stays good while the holder is out of the window, because the effect remains
    // in the chain and gives up just its images.
    const VXEffect &effect = *holder->effectsChain().front();
    ASSERT_FALSE(effect.inputImage().isNull());
    holder->setParent(nullptr);
    // 59 falls short of the minute and 1.5 more makes 60.5.
    pump(59);
    EXPECT_FALSE(effect.inputImage().isNull());
    pump(1.5);
    EXPECT_TRUE(effect.inputImage().isNull());
    EXPECT_EQ(holder->effectsChain().size(), 1u);
    const int before = holder->effectRuns();
    holder->setParent(window.get());
    pump();
    EXPECT_FALSE(effect.inputImage().isNull());
    EXPECT_EQ(holder->effectRuns(), before + 1);
}

TEST_F(ChainTest, TheChainAndOneEffectsSettingsCopyUnderTheirOwnTypes)
{
    holder->addEffect(effectNamed(QStringLiteral("Invert")));
    holder->addEffect(effectNamed(QStringLiteral("Blur")));
    holder->copyAllEffects();
    EXPECT_TRUE(holder->acceptsPasteboard());
    auto other = makeHolder();
    other->pasteAllEffects();
    EXPECT_EQ(namesOf(*other), namesOf(*holder));

    holder->copyEffectSettings(1);
    EXPECT_FALSE(holder->acceptsPasteboard());  // copying one effect clears the copied chain
    // The copied settings are Blur's, while index 0 of the other holder is Invert: the paste is
    // refused and changes nothing. Index 1 is a Blur and accepts them.
    EXPECT_FALSE(other->acceptPasteForEffect(0));
    const QVariantMap before = other->effectsChain()[0]->settings();
    other->pasteEffectSettings(0);
    EXPECT_EQ(other->effectsChain()[0]->settings(), before);
    EXPECT_TRUE(other->acceptPasteForEffect(1));
}
