/*
 * Tests the strip that slides down over the top of a window while activities run. A manual clock
 * replaces the current one, so a slide moves on only when settle() advances time and lets events
 * run. Before that, a test can already read where the slide is heading and see what was decided.
 */
#include "library/help/VXActivityPanel.h"
#include "library/views/VX3PartImageView.h"
#include "platform/controls/Animator.h"
#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using platform::controls::Animator;
using platform::foundation::Clock;
using platform::foundation::ManualClock;

class ActivityPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setCurrent(&clock);
        window.resize(500, 300);
        panel.setXLocation(40);
    }
    // The clock is a member of the fixture, so it must stop being the current one before it is
    // destroyed.
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Lets the slide finish and its completion run.
    void settle()
    {
        // Four passes of 0.25 make one second of manual time; events are processed after each so
        // that the animation can step and its completion can be called.
        for (int pass = 0; pass < 4; ++pass) {
            clock.advance(0.25);
            QCoreApplication::processEvents();
        }
    }
    double targetTop() { return Animator::targetFrame(panel.view()).y(); }

    ManualClock clock{10};
    QWidget window;
    VXActivityPanel panel;
};

TEST_F(ActivityPanelTest, TheStripLoadsHiddenAboveTheWindowWithItsBackground)
{
    ASSERT_TRUE(panel.view());
    ASSERT_TRUE(panel.panel() && panel.messageTF() && panel.progressIndicator());
    EXPECT_FALSE(panel.panel()->leftImg().isNull());
    EXPECT_FALSE(panel.panel()->midImg().isNull());
    EXPECT_FALSE(panel.panel()->rightImg().isNull());
    panel.setWindow(&window);
    EXPECT_EQ(panel.view()->parentWidget(), &window);
    // At y -36 with a height of 36 the strip ends exactly at the window's top edge, out of sight;
    // x is the 40 set in SetUp.
    EXPECT_EQ(panel.view()->geometry(), QRect(40, -36, panel.view()->width(), 36));
}

TEST_F(ActivityPanelTest, TheStripShowsWhileActivitiesRunAndTheLatestMessage)
{
    panel.setWindow(&window);
    window.show();
    int shownBlocks = 0;
    panel.startActivity(QStringLiteral("Loading"), [&] { ++shownBlocks; });
    EXPECT_EQ(targetTop(), 0);
    EXPECT_EQ(shownBlocks, 0) << "runs once the strip is in sight";
    settle();
    EXPECT_EQ(shownBlocks, 1);
    EXPECT_EQ(panel.view()->y(), 0);

    panel.startActivity(QStringLiteral("Saving"), [&] { ++shownBlocks; });
    EXPECT_EQ(panel.messageTF()->text(), QStringLiteral("Saving"));
    // The clock stands still here, so a block waiting on a slide would not run.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownBlocks, 2) << "already shown: the block runs without waiting for a slide";
    EXPECT_FALSE(Animator::isAnimating(panel.view()));

    panel.stopActivity(QStringLiteral("Saving"));
    EXPECT_EQ(panel.messageTF()->text(), QStringLiteral("Loading"));
    EXPECT_EQ(targetTop(), 0);
}

TEST_F(ActivityPanelTest, StoppingAMessageEndsEveryActivityOfThatMessage)
{
    panel.setWindow(&window);
    panel.startActivity(QStringLiteral("Loading"));
    panel.startActivity(QStringLiteral("Loading"));
    settle();
    // One stop is enough for both starts: activities are matched by message, not counted.
    panel.stopActivity(QStringLiteral("Loading"));
    EXPECT_TRUE(panel.activities().isEmpty());
    EXPECT_EQ(targetTop(), -36) << "slides out";
    settle();
    // A QProgressBar with minimum and maximum both 0 shows as busy; a maximum of 1 makes it an
    // ordinary bar.
    EXPECT_EQ(panel.progressIndicator()->maximum(), 1) << "the busy indicator stopped";
}

TEST_F(ActivityPanelTest, WithoutAWindowTheBlockRunsButNothingIsRecorded)
{
    bool ran = false;
    panel.startActivity(QStringLiteral("Loading"), [&] { ran = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(panel.activities().isEmpty());
}

}  // namespace
