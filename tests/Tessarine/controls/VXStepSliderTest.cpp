/*
 * Checks how a step slider scales its bar, masks its coloured layers by a threshold and avoids
 * needless redrawing. The bar's geometry comes from the view's width and the step values;
 * setValue() then only reshapes the bar and circle masks, with animation, while a new gradient
 * renders the colour images again. The tests therefore read mask paths for what is visible, and
 * render counts and image cache keys for what was redrawn. A mask path is final as soon as
 * setValue() returns, even though its animation is still running.
 */
#include "Tessarine/controls/VXStepSlider.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QImage>

using Tessarine::VXStepInfo;
using Tessarine::VXStepSlider;

namespace {

std::vector<VXStepInfo> stepsAt(std::initializer_list<double> values)
{
    // Labels count from "0", because the size is read before the new step is added.
    std::vector<VXStepInfo> steps;
    for (double value : values)
        steps.push_back({value, QString::number(steps.size())});
    return steps;
}

// One view width and set of step values with the bar geometry they must give. left and right are
// the distances from the view's ends to the bar's, and what is printed when a case fails.
struct GeometryCase {
    const char *what;
    int viewWidth;
    std::vector<double> values;
    double width, left, right;
};

// The centre of a step's circle in view coordinates (y down).
QPointF circleCentre(const VXStepSlider &slider, double value)
{
    // Circles stand on the view's bottom edge. In a view of 200 x 30 where the bar spans the full
    // width, value 0.5 gives (100, 21.5).
    const VXStepSlider::BarGeometry geometry = slider.barGeometry();
    return {geometry.left + geometry.width * value, slider.height() - VXStepSlider::radius};
}

}  // namespace

TEST(VXStepSliderTest, ScaleFollowsTheTighterEndAndNeverBreaksDown)
{
    // A circle has radius 8.5 and must not stick out of the view. With steps at 0.05 and 0.97 in
    // 100 points, the centres go to 8.5 and 91.5, so 0.92 of the bar is 83 points, the bar is
    // about 90.22 wide and its left end is at 8.5 - 0.05 * 90.22 = 3.99. When the view is too
    // narrow for that, the width stays the view's own and each margin is what its outer circle
    // lacks: for 10 points and a first step at 0.1, 8.5 - 1 = 7.5.
    const std::vector<GeometryCase> cases = {
        {"steps inside the margins span the view", 200, {0.1, 0.3, 0.5, 0.8}, 200, 0, 0},
        {"a single middle step in 17 points", 17, {0.5}, 17, 0, 0},
        {"equality takes the first branch", 85, {0.1, 0.9}, 85, 0, 0},
        {"right end tighter, zero kept at the left", 100, {0.5, 0.95}, 91.5 / 0.95, 0, 8.5 - 0.05 * 91.5 / 0.95},
        {"right end tighter, both circles touch", 100, {0.05, 0.97}, 83 / 0.92, 8.5 - 0.05 * 83 / 0.92,
         8.5 - 0.03 * 83 / 0.92},
        {"left end tighter, one kept at the right", 100, {0.02, 0.5}, 91.5 / 0.98, 8.5 - 0.02 * 91.5 / 0.98, 0},
        {"left end tighter, both circles touch", 100, {0.02, 0.95}, 83 / 0.93, 8.5 - 0.02 * 83 / 0.93,
         8.5 - 0.05 * 83 / 0.93},
        {"narrower than a circle", 10, {0.1, 0.3, 0.5, 0.8}, 10, 7.5, 6.5},
        {"all steps on one spot in a narrow view", 12, {0.5, 0.5}, 12, 2.5, 2.5},
        {"no steps", 100, {}, 100, 0, 0},
    };
    for (const GeometryCase &test : cases) {
        VXStepSlider slider;
        slider.resize(test.viewWidth, 30);
        std::vector<VXStepInfo> steps;
        for (double value : test.values)
            steps.push_back({value, QStringLiteral("x")});
        slider.setSteps(steps);
        const VXStepSlider::BarGeometry geometry = slider.barGeometry();
        EXPECT_NEAR(geometry.width, test.width, 1e-9) << test.what;
        EXPECT_NEAR(geometry.left, test.left, 1e-9) << test.what;
        EXPECT_NEAR(geometry.right, test.right, 1e-9) << test.what;
    }
}

TEST(VXStepSliderTest, ThresholdActivatesStepsAtOrAboveIt)
{
    struct Case {
        double threshold;
        std::vector<bool> active;
    };
    const std::vector<Case> cases = {
        {0.3, {false, true, true, true}},   // equal to a step's value counts
        {0.0, {true, true, true, true}},
        {0.85, {false, false, false, false}},
    };
    VXStepSlider slider;
    slider.resize(200, 30);
    // The slider's built-in steps are used here, and their number has to match the four flags of
    // each case.
    const std::vector<VXStepInfo> steps = slider.steps();
    for (const Case &test : cases) {
        slider.setValue(test.threshold);
        const QPainterPath mask = slider.circleMaskLayer().path();
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(mask.contains(circleCentre(slider, steps[i].value)), test.active[i])
                << test.threshold << " step " << i;
    }
}

TEST(VXStepSliderTest, BarMaskRunsFromTheThresholdToTheEndAndKeepsASliver)
{
    VXStepSlider slider;
    slider.resize(200, 30);
    // A threshold of 0.05 on 200 points starts the mask at x 10 and leaves 190 to the end.
    slider.setValue(0.05);
    QRectF bar = slider.barMaskLayer().path().boundingRect();
    EXPECT_NEAR(bar.left(), 10, 1e-6);
    EXPECT_NEAR(bar.width(), 190, 1e-6);
    EXPECT_NEAR(bar.bottom(), 30, 1e-6);
    // A threshold at or beyond the end still leaves a strip 0.1 wide, so the path never becomes
    // empty or gets a negative width.
    for (double past : {1.0, 1.4}) {
        slider.setValue(past);
        bar = slider.barMaskLayer().path().boundingRect();
        EXPECT_NEAR(bar.width(), 0.1, 1e-6) << past;
    }
}

TEST(VXStepSliderTest, ThresholdChangeAnimatesOnlyTheMasks)
{
    VXStepSlider slider;
    slider.resize(200, 30);
    const int renders = slider.colorImageRenders();
    // A QImage gets a new cache key when its pixels change or it is replaced, so an equal key
    // later proves that the picture was left alone.
    const qint64 barImage = slider.barColorLayer().contents().cacheKey();
    slider.setValue(0.2);
    EXPECT_EQ(slider.colorImageRenders(), renders);
    EXPECT_EQ(slider.barColorLayer().contents().cacheKey(), barImage);
    for (platform::animation::ShapeLayer *mask : {&slider.barMaskLayer(), &slider.circleMaskLayer()}) {
        const auto animation = mask->animation(QStringLiteral("path"));
        ASSERT_NE(animation, nullptr);
        EXPECT_DOUBLE_EQ(animation->duration(), 0.3);
    }

    slider.setGradient({{0, Qt::blue}, {1, Qt::green}});
    EXPECT_EQ(slider.colorImageRenders(), renders + 1);
}

TEST(VXStepSliderTest, NewStepsReplaceMasksWithoutAnimation)
{
    VXStepSlider slider;
    slider.resize(200, 30);
    slider.setValue(0.2);
    // setValue() has just started animations on both masks. They are cleared so that any found
    // afterwards could only come from setSteps().
    slider.barMaskLayer().removeAllAnimations();
    slider.circleMaskLayer().removeAllAnimations();
    slider.setSteps(stepsAt({0.5}));
    EXPECT_FALSE(slider.barMaskLayer().hasAnimations());
    EXPECT_FALSE(slider.circleMaskLayer().hasAnimations());
    EXPECT_TRUE(slider.circleMaskLayer().path().contains(circleCentre(slider, 0.5)));
}

TEST(VXStepSliderTest, EmptyStepsDrawTheBareBarAndEmptyMasks)
{
    VXStepSlider slider;
    slider.resize(200, 30);
    slider.setSteps({});
    EXPECT_TRUE(slider.circleMaskLayer().path().isEmpty());
    EXPECT_FALSE(slider.barMaskLayer().path().isEmpty());
    QImage image(slider.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    slider.render(&image);
    // The pixel is 3 points above the bottom edge, where the bar runs. It must be painted even
    // without steps.
    EXPECT_NE(image.pixelColor(100, 27), QColor(Qt::white));
}

TEST(VXStepSliderTest, ZeroSizedBoundsKeepTheImages)
{
    VXStepSlider slider;
    slider.resize(200, 30);
    const qint64 circleImage = slider.circleColorLayer().contents().cacheKey();
    const int renders = slider.colorImageRenders();
    // With no width there is nothing to render, so the earlier images must be kept rather than
    // replaced by empty ones.
    slider.resize(0, 30);
    slider.updateColorLayer();
    EXPECT_EQ(slider.colorImageRenders(), renders);
    EXPECT_EQ(slider.circleColorLayer().contents().cacheKey(), circleImage);
}

// Stops time for the life of a test: animations stay where they are between two pictures.
struct StillClock {
    platform::foundation::ManualClock clock{10};
    StillClock() { platform::foundation::Clock::setCurrent(&clock); }
    // The clock was installed by plain pointer, so it has to be withdrawn before this member is
    // destroyed.
    ~StillClock() { platform::foundation::Clock::setCurrent(nullptr); }
};

TEST(VXStepSliderTest, TextColourRedrawsButLabelsStayBlack)
{
    // The step's mask animates after setValue: a loaded machine drew the two pictures at
    // different points of that animation.
    const StillClock still;
    // Created after the clock, so the slider is also destroyed first and runs wholly on the
    // stopped time.
    VXStepSlider slider;
    slider.resize(200, 30);
    slider.setSteps({{0.5, QStringLiteral("8")}});
    slider.setValue(0.9);  // the step is inactive, drawn by the view itself
    QImage before(slider.size(), QImage::Format_ARGB32_Premultiplied);
    before.fill(Qt::white);
    slider.render(&before);

    slider.setTextColor(Qt::red);
    EXPECT_TRUE(slider.needsDisplay());
    QImage after(slider.size(), QImage::Format_ARGB32_Premultiplied);
    after.fill(Qt::white);
    slider.render(&after);
    EXPECT_EQ(before, after);
    bool dark = false;
    // The box is the 17 x 17 square around the circle's centre at (100, 21.5). Pure red has a
    // lightness of 127, so a value below 60 can only come from dark text, not from the new text
    // colour.
    for (int y = 13; y < 30; ++y)
        for (int x = 92; x < 109; ++x)
            dark = dark || after.pixelColor(x, y).lightness() < 60;
    EXPECT_TRUE(dark);
}
