/*
 * Pins down how a warning's level, its hidden state and its automatic hiding act on each other,
 * and which of those changes post a notification. Automatic hiding is a stored user default under
 * "Warnings." plus the warning's name; it takes effect at creation and at each level assignment,
 * and only below level 0.66. Most tests count posts of a single warning, because the number of
 * posts is part of the expected behaviour. Texts and level colours are checked separately at the
 * end.
 */
#include "PostCounter.h"

#include "Tessarine/guidance/VXWarning.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QMetaProperty>

using namespace Tessarine;
using platform::foundation::UserDefaults;

namespace {

// A warning whose automatic-hiding default is set before it is made, and removed afterwards.
class VXWarningTest : public ::testing::Test {
protected:
    // User defaults outlive a single warning, so a leftover entry would hide a later warning of
    // the same name at creation. The cleanup also runs after a failed assertion.
    void TearDown() override
    {
        for (const QString &name : m_names)
            UserDefaults::standard().removeObject(QStringLiteral("Warnings.") + name);
    }

    // The default has to be written before the constructor runs, because a warning decides at
    // creation whether it starts hidden.
    std::unique_ptr<VXWarning> autohiding(const QString &name, double level)
    {
        m_names << name;
        UserDefaults::standard().setBool(true, QStringLiteral("Warnings.") + name);
        return std::make_unique<VXWarning>(name, level);
    }

    // Names whose defaults are to be removed. A test that switches automatic hiding on through the
    // warning itself has to add its name by hand.
    QStringList m_names;
};

}  // namespace

TEST_F(VXWarningTest, AutohidableStrictlyBelowSerious)
{
    // The limit itself is excluded: 0.66 is already serious, 0.6599 is not.
    EXPECT_FALSE(VXWarning(QStringLiteral("a"), 0.66).autohidable());
    EXPECT_TRUE(VXWarning(QStringLiteral("a"), 0.6599).autohidable());
    EXPECT_TRUE(VXWarning(QStringLiteral("a"), 0.0).autohidable());
}

TEST_F(VXWarningTest, EveryLevelAssignmentPostsAndEqualHiddenStatePostsNothing)
{
    VXWarning warning(QStringLiteral("disk"), 0.5);
    PostCounter posts(VXWarning::levelDidChangeNotification(), &warning);
    int signalled = 0;
    QObject::connect(&warning, &VXWarning::levelChanged, [&signalled] { ++signalled; });
    // Assigning the value the warning already has still posts and signals, so two equal
    // assignments give two of each. Observers cannot take a post as proof of a changed level.
    warning.setLevel(0.5);
    warning.setLevel(0.5);
    EXPECT_EQ(posts.count(), 2);
    EXPECT_EQ(signalled, 2);
    // A property without a notify signal would leave bindings on it stale after a level change.
    const QMetaObject *meta = warning.metaObject();
    EXPECT_TRUE(meta->property(meta->indexOfProperty("autohidable")).hasNotifySignal());
    posts.reset();
    // A new warning without the default is already shown, so this changes nothing and must stay
    // silent.
    warning.setHidden(false);
    EXPECT_EQ(posts.count(), 0);
    // Only the first call changes the state, hence one post for two calls.
    warning.setHidden(true);
    warning.setHidden(true);
    EXPECT_EQ(posts.count(), 1);
}

TEST_F(VXWarningTest, DefaultHidesAtCreationOnlyBelowSerious)
{
    const auto low = autohiding(QStringLiteral("lowCreated"), 0.5);
    EXPECT_TRUE(low->isHidden());
    EXPECT_TRUE(low->isAutohidden());
    // The default is set here too, but 0.8 is not below 0.66, so it has no effect.
    const auto high = autohiding(QStringLiteral("highCreated"), 0.8);
    EXPECT_FALSE(high->isHidden());
}

TEST_F(VXWarningTest, RaisingAnAutomaticallyHiddenWarningShowsItAndPostsTwice)
{
    const auto warning = autohiding(QStringLiteral("raised"), 0.5);
    PostCounter posts(VXWarning::levelDidChangeNotification(), warning.get());
    // Going from 0.5 to 0.7 crosses 0.66. One post is for the level, the second for the warning
    // becoming visible again.
    warning->setLevel(0.7);
    EXPECT_FALSE(warning->isHidden());
    EXPECT_FALSE(warning->isAutohidden());
    EXPECT_EQ(posts.count(), 2);
    // Still autohidable: an automatically hidden warning stays hidden and posts once.
    const auto other = autohiding(QStringLiteral("stillLow"), 0.5);
    PostCounter otherPosts(VXWarning::levelDidChangeNotification(), other.get());
    other->setLevel(0.6);
    EXPECT_TRUE(other->isHidden());
    EXPECT_EQ(otherPosts.count(), 1);
}

TEST_F(VXWarningTest, HiddenByHandStaysHiddenAtAnyLevel)
{
    VXWarning warning(QStringLiteral("byHand"), 0.2);
    // No default is involved, so the hiding counts as the user's choice and even level 1.0 does
    // not undo it.
    warning.setHidden(true);
    warning.setLevel(1.0);
    EXPECT_TRUE(warning.isHidden());
    EXPECT_FALSE(warning.isAutohidden());
}

TEST_F(VXWarningTest, AutohideTakesEffectAtTheNextLevelAssignment)
{
    // Registered up front, so that the cleanup covers the name even if an expectation fails later.
    m_names << QStringLiteral("later");
    VXWarning warning(QStringLiteral("later"), 0.4);
    PostCounter posts(VXWarning::levelDidChangeNotification(), &warning);
    warning.setAutohide(true);
    EXPECT_TRUE(warning.autohide());
    EXPECT_FALSE(warning.isHidden());
    EXPECT_EQ(posts.count(), 0);
    // The level stays at 0.4, but the assignment makes the warning look at the default again: one
    // post for the level and one for hiding.
    warning.setLevel(0.4);
    EXPECT_TRUE(warning.isHidden());
    EXPECT_TRUE(warning.isAutohidden());
    EXPECT_EQ(posts.count(), 2);
}

TEST_F(VXWarningTest, StateTransitionsKeepOrClearTheAutomaticMark)
{
    const auto warning = autohiding(QStringLiteral("marks"), 0.3);
    PostCounter posts(VXWarning::levelDidChangeNotification(), warning.get());
    // Hiding a hidden warning by hand is no change and keeps the mark.
    warning->setHidden(true);
    EXPECT_EQ(posts.count(), 0);
    EXPECT_TRUE(warning->isAutohidden());
    // Shown by hand: shown, marked automatic.
    warning->setHidden(false);
    EXPECT_FALSE(warning->isHidden());
    EXPECT_TRUE(warning->isAutohidden());
    // Hidden by hand from there: the mark goes.
    warning->setHidden(true);
    EXPECT_FALSE(warning->isAutohidden());
    // With the mark gone, crossing 0.66 no longer brings the warning back, unlike a warning that
    // is still marked as automatically hidden.
    warning->setLevel(0.9);
    EXPECT_TRUE(warning->isHidden());
}

TEST_F(VXWarningTest, TextsFallBackToTheirKeys)
{
    // The name has no text of its own, so the lookups return their keys; the key for the details
    // is the name with "-Details" appended.
    VXWarning warning(QStringLiteral("NoSuchWarningText"), 0.5);
    EXPECT_EQ(warning.title(), QStringLiteral("NoSuchWarningText"));
    EXPECT_EQ(warning.details(), QStringLiteral("NoSuchWarningText-Details"));
    EXPECT_EQ(warning.fixName(), QStringLiteral("Fix"));
    warning.setTitle(QStringLiteral("Disk almost full"));
    warning.setCustomFixName(QStringLiteral("Empty Trash"));
    EXPECT_EQ(warning.title(), QStringLiteral("Disk almost full"));
    EXPECT_EQ(warning.fixName(), QStringLiteral("Empty Trash"));
}

TEST_F(VXWarningTest, LevelColoursRunThroughTheFiveStops)
{
    // The stops lie a quarter apart and levels outside 0 to 1 take the nearest end. Between stops
    // the colour is interpolated: 0.875 is halfway from 0.75 to 1.0, so green is halfway from 90
    // to 0, which is 45.
    const struct {
        double level;
        QColor colour;
    } cases[] = {
        {-0.5, QColor(0, 206, 4)}, {0.0, QColor(0, 206, 4)},   {0.25, QColor(254, 255, 10)},
        {0.5, QColor(255, 180, 0)}, {0.75, QColor(255, 90, 0)}, {1.0, QColor(255, 0, 0)},
        {1.5, QColor(255, 0, 0)},   {0.875, QColor(255, 45, 0)},
    };
    for (const auto &c : cases) {
        const QColor colour = VXWarning::colorOfLevel(c.level);
        // One step of tolerance per channel leaves room for rounding; alpha has to be exact.
        EXPECT_NEAR(colour.red(), c.colour.red(), 1) << c.level;
        EXPECT_NEAR(colour.green(), c.colour.green(), 1) << c.level;
        EXPECT_NEAR(colour.blue(), c.colour.blue(), 1) << c.level;
        EXPECT_EQ(colour.alpha(), 255) << c.level;
    }
}
