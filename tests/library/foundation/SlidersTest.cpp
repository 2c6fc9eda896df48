/*
 * Checks a slider whose knob moves linearly while its value follows a curve, together with the
 * cell that shows its limits and the knob of a scroller. linearValue() is the knob's position and
 * doubleValue() the curved value read from it; setting a value runs the curve backwards to place
 * the knob. Both directions are held against numbers worked out by hand, including ranges and
 * factors that would otherwise divide by zero.
 */
#include "library/browsers/VXScroller.h"
#include "library/controls/VXSlider.h"
#include "library/controls/VXSliderCell.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sets the range and the curve and returns the same slider, so that a value can be set in the same
// statement.
VXSlider &slider(VXSlider &s, double min, double max, int curve)
{
    s.setMinValue(min);
    s.setMaxValue(max);
    s.setSliderCurve(curve);
    return s;
}

TEST(Slider, CurvesReadAndWriteBack)
{
    // Curves 1, 2 and 5 are the square, the cube and the square root of the position as a fraction
    // of the range: 0.5 gives 0.25 and 0.125, and 0.25 gives 0.5. Curve 0 leaves the position as
    // it is.
    struct Case {
        int curve;
        double position;  // linear, 0 … 100
        double value;
    } cases[] = {
        {3, 50, (std::exp(1.5) - 1) / (std::exp(3.0) - 1) * 100},  // ≈ 18.24
        {4, 50, 50},
        {4, 25, (1 - std::cos(M_PI / 4)) / 2 * 100},  // ≈ 14.64
        {1, 50, 25},
        {2, 50, 12.5},
        {5, 25, 50},
        {0, 30, 30},
    };
    for (const Case &c : cases) {
        VXSlider s;
        slider(s, 0, 100, c.curve);
        // The qualified call goes to the base class and places the knob directly; the slider's own
        // setter would take the number as a curved value.
        s.platform::controls::Slider::setDoubleValue(c.position);
        EXPECT_NEAR(s.doubleValue(), c.value, 1e-9) << "curve " << c.curve;
        s.setDoubleValue(c.value);
        EXPECT_NEAR(s.linearValue(), c.position, 1e-9) << "curve " << c.curve << " writes the knob back";
    }
    VXSlider s;
    slider(s, 0, 100, 3).setDoubleValue(18.24);
    // 18.24 is rounded from about 18.243, so the knob comes only near 50 and the tolerance is
    // wider than above.
    EXPECT_NEAR(s.linearValue(), 50, 0.01);
}

TEST(Slider, DegenerateRangesAndFactorsGiveNumbers)
{
    VXSlider flat;
    // With minimum and maximum equal, the position as a fraction of the range would be 0 divided
    // by 0.
    slider(flat, 5, 5, 1);
    flat.setDoubleValue(7);
    EXPECT_EQ(flat.doubleValue(), 5) << "no range: the minimum";

    // Values beyond the range have to be held to its ends before the curve is inverted: for -10
    // the square curve would otherwise take the root of a negative number and give NaN.
    struct Case {
        int curve;
        double value;
        double position;
    } outside[] = {{1, -10, 0}, {5, -10, 0}, {3, -10, 0}, {2, 150, 100}, {4, 150, 100}};
    for (const Case &c : outside) {
        VXSlider s;
        slider(s, 0, 100, c.curve).setDoubleValue(c.value);
        EXPECT_EQ(s.linearValue(), c.position) << "curve " << c.curve << " value " << c.value;
        EXPECT_FALSE(std::isnan(s.doubleValue()));
    }

    VXSlider linear;
    slider(linear, 0, 100, 3);
    // At factor 0 the exponential formula divides by exp(0) - 1, which is 0, so this case needs a
    // path of its own.
    linear.setExpFactor(0);
    linear.setDoubleValue(40);
    EXPECT_DOUBLE_EQ(linear.linearValue(), 40) << "factor 0 is the linear curve";
    EXPECT_DOUBLE_EQ(linear.doubleValue(), 40);
}

TEST(Slider, ChangingTheFactorKeepsTheValueAndLimitsHoldTheKnob)
{
    VXSlider s;
    slider(s, 0, 100, 3).setDoubleValue(30);
    const double knob = s.linearValue();
    // The value stays at 30 while the curve gets steeper, so the knob moves from about 63.5 to
    // about 76.2.
    s.setExpFactor(5);
    EXPECT_NEAR(s.doubleValue(), 30, 1e-9);
    EXPECT_NE(s.linearValue(), knob) << "the knob moves instead";

    VXSlider held;
    slider(held, 0, 100, 1);
    held.setMinLimit(20);
    held.setMaxLimit(80);
    held.setForceLimits(true);
    // Puts the knob beyond the upper limit of 80. The value has to be read before the position,
    // because that reading is what moves the knob back; the square curve makes 64 of 80.
    held.platform::controls::Slider::setDoubleValue(95);
    EXPECT_NEAR(held.doubleValue(), 64, 1e-9) << "the curved value of 80";
    EXPECT_DOUBLE_EQ(held.linearValue(), 80) << "reading pulls the knob back";
    EXPECT_EQ(held.cell()->maxLimit(), std::optional<double>(80)) << "the cell shows the slider's limits";
}

TEST(SliderCell, InsetStringsAndLimitPositions)
{
    // The numbers in the text stand for bottom, left, top and right, so "1 2 3 4" puts 1 at the
    // bottom and 4 at the right. Missing numbers are 0, and so is the empty place between two
    // spaces: "1  2" sets bottom 1 and top 2.
    struct Case {
        const char *text;
        QMarginsF insets;  // left, top, right, bottom
    } cases[] = {{"1 2 3 4", {2, 3, 4, 1}}, {"5", {0, 0, 0, 5}}, {"", {0, 0, 0, 0}}, {"1  2", {0, 2, 0, 1}}};
    for (const Case &c : cases)
        EXPECT_EQ(VXSliderCell::insetsFromString(QString::fromLatin1(c.text)), c.insets) << c.text;

    VXSliderCell cell;
    cell.setMinLimit(20);
    cell.setMaxLimit(80);
    // Of the 115 points of width, 100 serve the range, starting 8 from the left: limits 20 and 80
    // fall on 28 and 88. The markers' y is one point below the bar, 4 + 4 + 1 = 9.
    const QRectF bar(0, 4, 115, 4);
    const auto at = cell.limitPositions(bar, 0, 100);
    EXPECT_DOUBLE_EQ(at.lowX, 8 + 100 * 0.2);
    EXPECT_DOUBLE_EQ(at.highX, 8 + 100 * 0.8);
    EXPECT_DOUBLE_EQ(at.markerY, 9);
    // An empty range has no positions to compute, so both come back as 0.
    const auto none = cell.limitPositions(bar, 50, 50);
    EXPECT_EQ(none.lowX, 0);
    EXPECT_EQ(none.highX, 0);
}

TEST(SliderCell, MarkersAndShadedRangesAreDrawnOutsideTheLimits)
{
    for (int visuals : {1, 2}) {
        VXSlider s;
        s.resize(160, 40);
        slider(s, 0, 100, 0).setDoubleValue(50);
        s.setMinLimit(20);
        s.setMaxLimit(80);
        s.cell()->setLimitVisuals(visuals);
        // A slider of the same size, range and value but without limits, so a difference at the
        // tested point comes from the shading.
        const QImage plain = [] {
            VXSlider bare;
            bare.resize(160, 40);
            bare.setMinValue(0);
            bare.setMaxValue(100);
            bare.setDoubleValue(50);
            return bare.grab().toImage();
        }();
        const QImage drawn = s.grab().toImage();
        const auto at = s.cell()->limitPositions(s.barRect(), 0, 100);
        if (visuals == 1) {
            // The marker under the bar at the lower limit is black.
            EXPECT_EQ(drawn.pixelColor(int(at.lowX), int(at.markerY + 4)), QColor(Qt::black));
        } else {
            // The excluded range is shaded: it differs from the plain slider there.
            const QPoint inside(int(at.lowX - 6), s.height() / 2);
            EXPECT_NE(drawn.pixelColor(inside), plain.pixelColor(inside));
        }
    }
}

// Knobs 15 and 20 thick are drawn 6 thinner, while one of 7 keeps its full thickness. The rule is
// the same for both directions, and the drawn knob stays centred: for 15 its middle lies at 7.5.
TEST(Scroller, LightKnobThickness)
{
    struct Case {
        double thickness;
        double drawn;
    } cases[] = {{15, 9}, {7, 7}, {20, 14}};
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(VXScroller::lightKnobRect(QRectF(0, 0, 80, c.thickness), true).height(), c.drawn);
        const QRectF vertical = VXScroller::lightKnobRect(QRectF(0, 0, c.thickness, 80), false);
        EXPECT_DOUBLE_EQ(vertical.width(), c.drawn);
        EXPECT_DOUBLE_EQ(vertical.center().x(), c.thickness / 2) << "centred across";
    }
}

}  // namespace
