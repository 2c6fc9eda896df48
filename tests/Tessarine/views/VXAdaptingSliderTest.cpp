#include "Tessarine/views/VXAdaptingSlider.h"

#include "ViewEvents.h"

#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QTest>

using Tessarine::VXAdaptingSlider;
using platform::foundation::NotificationCenter;
using platform::foundation::NotificationObject;

namespace {

// Counts the slider's scale announcements.
struct ScaleCounter {
    explicit ScaleCounter(const VXAdaptingSlider &slider)
    {
        token = NotificationCenter::defaultCenter().addObserver(
            VXAdaptingSlider::didChangeScaleNotification(), NotificationObject(static_cast<const QObject *>(&slider)),
            [this](const platform::foundation::Notification &) { ++count; }, this);
    }
    ~ScaleCounter() { NotificationCenter::defaultCenter().removeObserver(this); }
    int count = 0;
    platform::foundation::ObserverToken token;
};

}  // namespace

TEST(VXAdaptingSliderTest, ScaleSeriesCarryTheRoundingOfTheirPowerOfTen)
{
    struct Case {
        double minScale, maxScale;
        std::vector<double> scales;
    };
    const double p1 = std::exp(2.302585092994046);  // 10.000000000000002
    const double p01 = std::exp(-1 * 2.302585092994046);
    const std::vector<Case> cases = {
        {1, 1000, {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}},
        {10, 100, {p1, 2 * p1, 5 * p1, 10 * p1}},
        {10, 150, {p1, 2 * p1, 5 * p1, 10 * p1, 20 * p1}},
        {20, 100, {p1, 2 * p1, 5 * p1, 10 * p1}},
        {0.3, 1, {p01, 2 * p01, 5 * p01, 10 * p01, 20 * p01}},
        {10, 5, {p1}},
    };
    for (const Case &test : cases) {
        VXAdaptingSlider slider;
        slider.setMinScale(test.minScale);
        slider.setMaxScale(test.maxScale);
        ASSERT_EQ(slider.scales().size(), test.scales.size()) << test.minScale << " " << test.maxScale;
        for (std::size_t i = 0; i < test.scales.size(); ++i)
            EXPECT_DOUBLE_EQ(slider.scales()[i], test.scales[i]) << test.minScale << " " << test.maxScale << " #" << i;
    }
    VXAdaptingSlider exact;
    exact.setMinScale(10);
    exact.setMaxScale(100);
    EXPECT_EQ(exact.scales().back(), 100.00000000000001);
}

TEST(VXAdaptingSliderTest, DefaultSliderWakesOnTheScaleOfItsValue)
{
    VXAdaptingSlider slider;
    slider.Slider::setMaxValue(100);
    slider.Slider::setDoubleValue(5);
    slider.awakeFromNib();
    EXPECT_EQ(slider.scales(), (std::vector<double>{1, 10, 20, 50, 100}));
    EXPECT_EQ(slider.scaleIndex(), 1);
    EXPECT_EQ(slider.maxValue(), 10);
}

TEST(VXAdaptingSliderTest, RebuildingAnnouncesTheLastScaleAndThenTheValuesScale)
{
    VXAdaptingSlider slider;
    slider.setMinScale(10);
    ScaleCounter counter(slider);
    slider.setMaxScale(1000);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(slider.scales().size(), 7u);
}

TEST(VXAdaptingSliderTest, RefusesAMinimumScaleThatCannotStartASeries)
{
    for (double bad : {0.0, -5.0, std::nan("")}) {
        VXAdaptingSlider slider;
        platform::foundation::LogCapture log;
        slider.setMinScale(bad);
        EXPECT_EQ(slider.minScale(), 10) << bad;
        EXPECT_TRUE(log.contains(QStringLiteral("Warning:"))) << bad;
    }
}

TEST(VXAdaptingSliderTest, AValueSetFromCodeIsKeptOnItsScale)
{
    VXAdaptingSlider slider;
    slider.setMaxScale(1000);
    slider.setDoubleValue(80);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 80);
    EXPECT_NEAR(slider.maxValue(), 100, 1e-9);

    VXAdaptingSlider symmetrical;
    symmetrical.setSymettrical(true);
    symmetrical.setMaxScale(1000);
    symmetrical.setDoubleValue(-80);
    EXPECT_DOUBLE_EQ(symmetrical.doubleValue(), -80);
    EXPECT_NEAR(symmetrical.minValue(), -100, 1e-9);
}

TEST(VXAdaptingSliderTest, DragsEndingNearTheEndMoveUpAndSmallValuesMoveDown)
{
    struct Case {
        const char *what;
        double value;
        double expectedMax;
    };
    // On the scale 50 of 10, 20, 50, 100.
    const std::vector<Case> cases = {
        {"96 % moves up", 48, 100}, {"94 % stays", 47, 50}, {"at most 90 % of 20 moves down", 18, 20},
        {"above 90 % of 20 stays", 18.5, 50}, {"the minimum resets to the smallest", 0, 10},
    };
    for (const Case &test : cases) {
        VXAdaptingSlider slider;
        slider.setMaxScale(100);
        slider.setDoubleValue(40);
        ASSERT_NEAR(slider.maxValue(), 50, 1e-9);
        slider.Slider::setDoubleValue(test.value);
        slider.adaptScaleAfterTracking();
        EXPECT_NEAR(slider.maxValue(), test.expectedMax, 1e-9) << test.what;
    }
}

TEST(VXAdaptingSliderTest, SymmetricalSliderMovesUpByTheMagnitude)
{
    VXAdaptingSlider slider;
    slider.setSymettrical(true);
    slider.setMaxScale(100);
    slider.setDoubleValue(40);
    ASSERT_NEAR(slider.minValue(), -50, 1e-9);
    slider.Slider::setDoubleValue(-48);
    slider.adaptScaleAfterTracking();
    EXPECT_NEAR(slider.maxValue(), 100, 1e-9);
    EXPECT_NEAR(slider.minValue(), -100, 1e-9);
}

TEST(VXAdaptingSliderTest, ShiftAtThePressTurnsSnappingForThatDragOnly)
{
    for (bool snapping : {false, true}) {
        VXAdaptingSlider slider;
        slider.resize(200, 24);
        slider.setNumberOfTickMarks(5);
        slider.setAllowsTickMarkValuesOnly(snapping);
        slider.show();
        bool duringDrag = snapping;
        QTest::mousePress(&slider, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 12));
        duringDrag = slider.allowsTickMarkValuesOnly();
        QTest::mouseRelease(&slider, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 12));
        EXPECT_EQ(duringDrag, !snapping);
        EXPECT_EQ(slider.allowsTickMarkValuesOnly(), snapping);
    }
}

TEST(VXAdaptingSliderTest, LabelsShowTheRangeAfterEveryScaleChange)
{
    VXAdaptingSlider slider;
    platform::controls::TextField low, middle, high;
    slider.setMinLabel(&low);
    slider.setMaxLabel(&high);
    slider.setMaxScale(100);
    slider.setDoubleValue(15);
    EXPECT_DOUBLE_EQ(low.objectValue().toDouble(), 0);
    EXPECT_NEAR(high.objectValue().toDouble(), 20, 1e-9);
    EXPECT_TRUE(middle.stringValue().isEmpty());
    slider.setMidLabel(&middle);
    slider.setSymettrical(true);
    EXPECT_NEAR(middle.objectValue().toDouble(), 0, 1e-9);
}
