/*
 * Checks how a step slider turns titles into positions, a gradient, a value and click targets.
 * Text widths come from a fixed table, so expected positions can be worked out by hand. Tests
 * build a slider at a given width, then change its level or send it mouse events, and a recording
 * delegate receives the chosen index. The level drives the value and the title colours, while a
 * click leaves the level as it was.
 */
#include "support/MouseEvents.h"

#include "Tessarine/guidance/VXTitleStepSlider.h"
#include "Tessarine/guidance/VXTitleStepSliderDelegate.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace Tessarine;

namespace {

// Titles measure what the table says, whatever the fonts installed.
class MeasuredSlider : public VXTitleStepSlider {
public:
    // Fill this before setTitles, which places the steps from it. A text without an entry measures
    // 10.
    QHash<QString, double> widths;
    using VXTitleStepSlider::mouseUp;

protected:
    double titleWidth(const QString &text) const override { return widths.value(text, 10); }
};

struct Choices : VXTitleStepSliderDelegate {
    std::vector<int> chosen;
    void stepSlider(VXTitleStepSlider *, int index) override { chosen.push_back(index); }
};

// The size is set before the titles because steps are placed for the width at that moment; at
// width 0 none are placed.
std::unique_ptr<MeasuredSlider> threeTitles(double width)
{
    auto slider = std::make_unique<MeasuredSlider>();
    slider->widths = {{QStringLiteral("A"), 40}, {QStringLiteral("B"), 50}, {QStringLiteral("C"), 60}};
    slider->resize(int(width), 40);
    slider->setTitles({{QStringLiteral("A"), 1, Qt::green}, {QStringLiteral("B"), 2, Qt::yellow},
                       {QStringLiteral("C"), 3, Qt::red}});
    return slider;
}

}  // namespace

TEST(VXTitleStepSliderTest, TitlesSpreadOverTheWidthWithEqualGaps)
{
    // The titles take 40 + 50 + 60 = 150 of 300, which leaves two gaps of 75. The centres are 20,
    // 40 + 75 + 25 = 140 and 40 + 75 + 50 + 75 + 30 = 270, stored as fractions of the width.
    const auto slider = threeTitles(300);
    ASSERT_EQ(slider->steps().size(), 3u);
    EXPECT_DOUBLE_EQ(slider->steps()[0].value, 20.0 / 300);
    EXPECT_DOUBLE_EQ(slider->steps()[1].value, 140.0 / 300);
    EXPECT_DOUBLE_EQ(slider->steps()[2].value, 270.0 / 300);
    EXPECT_EQ(slider->steps()[1].name, QStringLiteral("2"));
    EXPECT_EQ(slider->intrinsicContentSize(), QSizeF(166, 40));
    // The gradient runs from the first colour through every step to the last.
    const QGradientStops stops = slider->gradient();
    ASSERT_EQ(stops.size(), 5);
    EXPECT_EQ(stops.front(), QGradientStop(0.0, QColor(Qt::green)));
    EXPECT_DOUBLE_EQ(stops[2].first, 140.0 / 300);
    EXPECT_EQ(stops.back(), QGradientStop(1.0, QColor(Qt::red)));
}

TEST(VXTitleStepSliderTest, ValueFollowsMinLevelOnly)
{
    const auto slider = threeTitles(300);
    EXPECT_DOUBLE_EQ(slider->value(), 0.0);
    slider->setMinLevel(2);
    // The value lies 20 pixels before the third centre, 270 - 20 = 250. A level past the last step
    // gives the same value, and setValue has no effect.
    EXPECT_DOUBLE_EQ(slider->value(), 250.0 / 300);
    slider->setMinLevel(9);
    EXPECT_DOUBLE_EQ(slider->value(), 250.0 / 300);
    slider->setValue(0.1);
    EXPECT_DOUBLE_EQ(slider->value(), 250.0 / 300);
}

TEST(VXTitleStepSliderTest, InactiveTitlesAreBlackUnlessColourIsForAll)
{
    const auto slider = threeTitles(300);
    slider->setTitles({{QStringLiteral("AAAA"), 1, Qt::green}, {QStringLiteral("B"), 2, Qt::yellow},
                       {QStringLiteral("C"), 3, Qt::red}});
    slider->setMinLevel(2);
    // Green pixels above the circles: the first title in its own colour.
    const auto greenTitlePixels = [&slider] {
        const QImage picture = slider->grab().toImage();
        int count = 0;
        for (int y = 0; y < picture.height() - 20; ++y) {
            for (int x = 0; x < 60; ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // The limits accept green softened by antialiasing but reject black and white.
                count += pixel.green() > 150 && pixel.red() < 100 && pixel.blue() < 100;
            }
        }
        return count;
    };
    EXPECT_EQ(greenTitlePixels(), 0);
    slider->setColorOnlyForActive(false);
    EXPECT_GT(greenTitlePixels(), 0);
    slider->setColorOnlyForActive(true);
    slider->setMinLevel(0);
    EXPECT_GT(greenTitlePixels(), 0);
}

TEST(VXTitleStepSliderTest, ClickChoosesTheNearestStepAndTiesGoLeft)
{
    const auto slider = threeTitles(300);
    Choices choices;
    slider->setDelegate(&choices);
    // 80 is 60 away from both 20 and 140 and goes left; 81 is nearer to 140. 299 lies beyond the
    // last centre at 270 and still picks that step.
    slider->mouseUp(mouseEventAt(80, 10));    // halfway between 20 and 140
    slider->mouseUp(mouseEventAt(81, 10));
    slider->mouseUp(mouseEventAt(299, 10));
    slider->mouseUp(mouseEventAt(150, 10, 2));  // a double click reports nothing
    EXPECT_EQ(choices.chosen, (std::vector<int>{0, 1, 2}));
    // The delegate decides: the slider does not move by itself.
    EXPECT_EQ(slider->minLevel(), 0);
}

TEST(VXTitleStepSliderTest, DegenerateSlidersPlaceWhatTheyCan)
{
    MeasuredSlider empty;
    empty.resize(300, 40);
    empty.setTitles({});
    Choices choices;
    empty.setDelegate(&choices);
    EXPECT_TRUE(empty.steps().empty());
    EXPECT_EQ(empty.intrinsicContentSize(), QSizeF(0, 40));
    EXPECT_DOUBLE_EQ(empty.value(), 0.0);
    empty.mouseUp(mouseEventAt(100, 10));
    EXPECT_TRUE(choices.chosen.empty());

    auto single = threeTitles(300);
    single->setTitles({{QStringLiteral("A"), 4, Qt::blue}});
    ASSERT_EQ(single->steps().size(), 1u);
    EXPECT_DOUBLE_EQ(single->steps()[0].value, 0.5);

    auto narrow = threeTitles(0);
    EXPECT_TRUE(narrow->steps().empty());
    narrow->resize(300, 40);
    // Qt holds back the resize event of a widget that is not shown, so the steps are recomputed by
    // hand for the new width.
    narrow->updateCircles();
    EXPECT_EQ(narrow->steps().size(), 3u);
}
