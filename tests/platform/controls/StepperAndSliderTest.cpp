#include "ControlsFixture.h"

#include "platform/controls/Slider.h"
#include "platform/controls/Stepper.h"
#include "platform/foundation/Clock.h"

#include <QApplication>
#include <QTest>

using namespace platform::controls;
using platform::foundation::Clock;
using platform::foundation::ManualClock;

namespace {

// Time that moves only when the test says, installed for one test.
class ManualTime {
public:
    ManualTime() { Clock::setCurrent(&m_clock); }
    ~ManualTime() { Clock::setCurrent(nullptr); }
    void advance(double seconds)
    {
        m_clock.advance(seconds);
        QApplication::processEvents();
    }

private:
    ManualClock m_clock;
};

QPointF upperHalf(const QWidget *widget) { return {widget->width() / 2.0, widget->height() / 4.0}; }
QPointF lowerHalf(const QWidget *widget) { return {widget->width() / 2.0, widget->height() * 0.75}; }

}  // namespace

using StepperTest = ControlsFixture;

TEST_F(StepperTest, HoldingAnArrowRepeatsOnTheClockAndWraps)
{
    ManualTime time;
    auto *pages = outlet<Stepper>("pageStepper");
    ASSERT_DOUBLE_EQ(pages->doubleValue(), 3);
    press(pages, upperHalf(pages));
    EXPECT_DOUBLE_EQ(pages->doubleValue(), 4) << "a press steps at once";
    EXPECT_TRUE(pages->isHighlighted());
    EXPECT_EQ(pages->pressedArrow(), Stepper::Arrow::Up);

    time.advance(Stepper::initialRepeatDelay - 0.01);
    EXPECT_DOUBLE_EQ(pages->doubleValue(), 4) << "no repeat before the first delay";
    time.advance(0.02);
    EXPECT_DOUBLE_EQ(pages->doubleValue(), 5);
    time.advance(Stepper::repeatInterval);
    EXPECT_DOUBLE_EQ(pages->doubleValue(), 1) << "past the maximum it wraps to the minimum";

    drag(pages, QPointF(pages->width() / 2.0, -30));
    time.advance(Stepper::repeatInterval);
    EXPECT_DOUBLE_EQ(pages->doubleValue(), 1) << "the pointer off the arrow pauses the repeat";
    EXPECT_FALSE(pages->isHighlighted());
    drag(pages, upperHalf(pages));
    time.advance(Stepper::repeatInterval);
    EXPECT_DOUBLE_EQ(pages->doubleValue(), 2);

    release(pages, upperHalf(pages));
    time.advance(1);
    EXPECT_DOUBLE_EQ(pages->doubleValue(), 2) << "releasing stops it";
    EXPECT_EQ(values("pageStepped:"), QList<QVariant>({4.0, 5.0, 1.0, 2.0})) << "every step sends";
}

TEST_F(StepperTest, WithoutWrappingTheValueStopsAtItsLimits)
{
    Stepper stepper;
    stepper.resize(19, 28);
    stepper.setMinValue(0);
    stepper.setMaxValue(1);
    stepper.setIncrement(0.75);
    stepper.setAutorepeat(false);
    QTest::mouseClick(&stepper, Qt::LeftButton, {}, upperHalf(&stepper).toPoint());
    QTest::mouseClick(&stepper, Qt::LeftButton, {}, upperHalf(&stepper).toPoint());
    EXPECT_DOUBLE_EQ(stepper.doubleValue(), 1);
    QTest::mouseClick(&stepper, Qt::LeftButton, {}, lowerHalf(&stepper).toPoint());
    QTest::mouseClick(&stepper, Qt::LeftButton, {}, lowerHalf(&stepper).toPoint());
    EXPECT_DOUBLE_EQ(stepper.doubleValue(), 0);
    stepper.setDoubleValue(7);
    EXPECT_DOUBLE_EQ(stepper.doubleValue(), 1) << "values set in code are kept in range";
}

using SliderTest = ControlsFixture;

TEST_F(SliderTest, AContinuousSliderSendsWhileDraggingAnotherOnlyOnRelease)
{
    auto *opacity = outlet<Slider>("opacitySlider");
    const double y = opacity->height() / 2.0;
    press(opacity, QPointF(opacity->width() * 0.25, y));
    drag(opacity, QPointF(opacity->width() * 0.5, y));
    drag(opacity, QPointF(opacity->width() * 0.75, y));
    const int whileDragging = sent("opacityChanged:");
    EXPECT_GE(whileDragging, 3);
    release(opacity, QPointF(opacity->width() * 2, y));
    EXPECT_DOUBLE_EQ(opacity->doubleValue(), 100) << "past the end is the maximum";
    EXPECT_EQ(sent("opacityChanged:"), whileDragging + 1);

    opacity->setContinuous(false);
    press(opacity, QPointF(opacity->width() * 0.25, y));
    drag(opacity, QPointF(opacity->width() * 0.5, y));
    EXPECT_EQ(sent("opacityChanged:"), whileDragging + 1);
    release(opacity, QPointF(0, y));
    EXPECT_EQ(sent("opacityChanged:"), whileDragging + 2);
    EXPECT_DOUBLE_EQ(values("opacityChanged:").last().toDouble(), 0);
}

TEST_F(SliderTest, ValuesLandOnTickMarksWhenOnlyTicksAreAllowed)
{
    auto *zoom = outlet<Slider>("zoomSlider");
    ASSERT_EQ(zoom->numberOfTickMarks(), 5);
    EXPECT_DOUBLE_EQ(zoom->tickMarkValueAtIndex(3), 3);
    struct Case {
        double asked;
        double landed;
    };
    for (const Case c : {Case{1.4, 1}, Case{1.6, 2}, Case{-3, 0}, Case{9, 4}}) {
        zoom->setDoubleValue(c.asked);
        EXPECT_DOUBLE_EQ(zoom->doubleValue(), c.landed) << c.asked;
    }
    QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(int(zoom->width() * 0.6), zoom->height() / 2));
    ASSERT_EQ(sent("zoomChanged:"), 1);
    const double chosen = values("zoomChanged:").first().toDouble();
    EXPECT_DOUBLE_EQ(chosen, std::round(chosen)) << "a click lands on a tick too";
}
