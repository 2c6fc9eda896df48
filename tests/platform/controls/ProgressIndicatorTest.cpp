#include "platform/controls/ProgressIndicator.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

using platform::controls::ProgressIndicator;

namespace {

// The spinner's picture, to tell its frames apart.
QImage drawn(ProgressIndicator &spinner)
{
    return spinner.grab().toImage();
}

}  // namespace

// Animating, the brightest spoke goes round once a second on the clock; stopped, it stands and
// every spoke is drawn alike.
TEST(ProgressIndicatorTest, TheLeadingSpokeGoesRoundWhileItAnimates)
{
    platform::foundation::ManualClock clock(10);
    platform::foundation::Clock::setCurrent(&clock);
    ProgressIndicator spinner;
    spinner.resize(32, 32);
    EXPECT_FALSE(spinner.isAnimating());
    const QImage standing = drawn(spinner);
    spinner.startAnimation();
    EXPECT_TRUE(spinner.isAnimating());
    const QImage first = drawn(spinner);
    EXPECT_NE(first, standing);
    // A little past each beat, so that rounding never leaves one short.
    for (int step = 1; step <= ProgressIndicator::spokeCount; ++step) {
        clock.advance(1.01 / ProgressIndicator::spokeCount);
        QApplication::processEvents();
        EXPECT_EQ(spinner.leadingSpoke(), step % ProgressIndicator::spokeCount) << "once round in a second";
        if (step == 3) {
            EXPECT_NE(drawn(spinner), first);
        }
    }
    spinner.stopAnimation();
    EXPECT_FALSE(spinner.isAnimating());
    clock.advance(1.0 / ProgressIndicator::spokeCount);
    QApplication::processEvents();
    EXPECT_EQ(spinner.leadingSpoke(), 0);
    platform::foundation::Clock::setCurrent(nullptr);
}
