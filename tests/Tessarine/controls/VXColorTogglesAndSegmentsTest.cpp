/*
 * Checks the coloured toggles, segmented controls, stepper, boxes, translated texts and shared
 * text styles by what they draw, report and send. Most tests fetch a widget by name through
 * outlet(), drive it with QTest mouse events, then read its state, the pixels it drew, or the
 * running count that sent() gives for an action name. Tests of translation call load() with a
 * language first and fetch their widgets after it. Two tests install something global, a manual
 * clock and a window move handler, and must take it out again before they return.
 */
#include "ColorControlsFixture.h"

#include "Tessarine/controls/TextStyles.h"
#include "Tessarine/controls/VXColorBox.h"
#include "Tessarine/controls/VXColorCheckbox.h"
#include "Tessarine/controls/VXColorRadioButton.h"
#include "Tessarine/controls/VXColorSegmentedControl.h"
#include "Tessarine/controls/VXColorStepper.h"
#include "Tessarine/controls/VXColorView.h"
#include "Tessarine/controls/VXSquareSegmentedControl.h"
#include "Tessarine/controls/VXTranslatedBox.h"
#include "Tessarine/controls/VXTranslatedButton.h"
#include "Tessarine/controls/VXTranslatedLabel.h"
#include "Tessarine/foundation/WindowMove.h"

#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/foundation/Clock.h"
#include "platform/imaging/QColorBridge.h"

#include "support/DrawnPixels.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

using namespace Tessarine;
using platform::appkit::Control;
using platform::controls::Button;
using platform::controls::StyledText;

namespace {

// The colour is resolved for the view's effective appearance, so the expected value changes along
// with the drawn one when that appearance is light or dark.
QColor systemColor(const QString &name, const QWidget &view)
{
    return platform::imaging::toQColor(
        platform::appkit::SystemColors::named(name, platform::appkit::ViewAppearance::effective(view)));
}

// Draws the widget into an image that records which colours its title was drawn in.
QImage drawnOver(QWidget *widget, const QColor &ground)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    // Only DrawChildren is passed because the default flags of render() also paint the window
    // background, which would cover the ground colour filled in above.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// One close pixel is enough, because smoothed glyph edges leave few pixels in the pure colour. The
// bounds are cut to whole numbers and the right and bottom ones are left out; valid() lets an area
// reach past the image. An area without any pixel gives false, so an EXPECT_FALSE on this function
// proves something only if the area really covers the drawing.
bool contains(const QImage &image, const QRectF &area, const QColor &colour)
{
    for (int y = int(area.top()); y < int(area.bottom()); ++y) {
        for (int x = int(area.left()); x < int(area.right()); ++x) {
            if (image.valid(x, y) && nearRgb(image.pixelColor(x, y), colour, 12))
                return true;
        }
    }
    return false;
}

}  // namespace

using VXColorCheckboxTest = ColorControlsFixture;

// The box loses 0, 2 or 4 points of width, and its height follows in proportion, rounded. From a
// 16 × 16 background the small box would be 14 wide and round(16 / 16 × 14) = 14 high. The
// intrinsic width must shrink by the same amount, which shows that the title moves up to the
// smaller box instead of leaving a gap.
TEST_F(VXColorCheckboxTest, BoxShrinksByControlSizeAndTheTitleFollows)
{
    auto *box = outlet<VXColorCheckbox>("skipBox");
    const QSizeF background = VXColorCheckbox::classImages().background.size();
    // The expected height divides by the background's width, so an empty picture has to stop the
    // test here.
    ASSERT_FALSE(background.isEmpty());
    // Measured before the loop sets a title font. The Regular case, with reduction 0, therefore
    // also confirms that the loaded title is as wide as one set in the 13 point font.
    const double regularWidth = box->intrinsicContentSize().width();
    struct Case {
        Control::ControlSize size;
        double reduction;
    } cases[] = {{Control::ControlSize::Regular, 0}, {Control::ControlSize::Small, 2},
                 {Control::ControlSize::Mini, 4}, {Control::ControlSize::Large, 0}};
    for (const Case &c : cases) {
        box->setControlSize(c.size);
        // The title font follows the size too; keep it fixed to see the box alone.
        box->setTitleFont(QFont(QApplication::font().family(), 13));
        const QRectF drawn = box->boxRect();
        EXPECT_EQ(drawn.x(), 0);
        EXPECT_EQ(drawn.width(), background.width() - c.reduction) << int(c.size);
        EXPECT_EQ(drawn.height(), std::round(background.height() / background.width() * drawn.width()));
        EXPECT_DOUBLE_EQ(drawn.center().y(), box->height() / 2.0);
        EXPECT_DOUBLE_EQ(box->intrinsicContentSize().width(), regularWidth - c.reduction) << int(c.size);
    }
}

// Addresses are compared, not pixels: markImage() has to hand out the very image held in the
// shared class set, and the radio button has a set of its own.
TEST_F(VXColorCheckboxTest, MarkImageFollowsTheStateAndTheFontTheSize)
{
    auto *box = outlet<VXColorCheckbox>("skipBox");
    // The mixed state is one of those tried below, so it is allowed before the loop starts.
    box->setAllowsMixedState(true);
    const auto &images = VXColorCheckbox::classImages();
    const std::pair<Button::State, const platform::appkit::Image *> marks[] = {
        {Button::State::Off, &images.off}, {Button::State::On, &images.on}, {Button::State::Mixed, &images.mixed}};
    for (const auto &[state, image] : marks) {
        box->setState(state);
        EXPECT_EQ(&box->markImage(), image) << int(state);
    }
    auto *radio = outlet<VXColorRadioButton>("radio");
    radio->setState(Button::State::On);
    EXPECT_EQ(&radio->markImage(), &VXColorRadioButton::classImages().on);
    EXPECT_NE(&VXColorRadioButton::classImages().on, &images.on);

    // Regular stands last so that its 13 points must be set anew after Large's 15 and cannot be a
    // leftover from loading. Only the first entry spells out std::pair, and the element type of
    // the list is deduced from it.
    for (const auto &[size, points] : {std::pair{Control::ControlSize::Small, 11}, {Control::ControlSize::Mini, 9},
                                       {Control::ControlSize::Large, 15}, {Control::ControlSize::Regular, 13}}) {
        box->setControlSize(size);
        EXPECT_EQ(box->attributedTitle().font->pointSizeF(), points);
    }
}

// The colour of the title depends first on enabling, then on the state: disabled wins over on, and
// only an enabled box that is off shows the colour stored in the title itself.
TEST_F(VXColorCheckboxTest, TitleColoursByStateAndEnabling)
{
    auto *box = outlet<VXColorCheckbox>("skipBox");
    const QColor ground(Qt::white);
    // The area starts behind the box and the gutter, so pixels of the mark cannot be taken for
    // pixels of the title.
    const QRectF titleArea(box->boxRect().width() + box->gutter(), 0, 60, box->height());
    // Wide letters at 16 points have strokes thick enough to leave some pixels in the full text
    // colour. The red is the title's own and serves to tell it from the named colours.
    box->setAttributedTitle(StyledText{QStringLiteral("WWWW"), QFont(QApplication::font().family(), 16), QColor(200, 0, 0)});
    box->setNeedsDisplay();  // an assigned title alone does not redraw

    box->setState(Button::State::Off);
    EXPECT_TRUE(contains(drawnOver(box, ground), titleArea, QColor(200, 0, 0))) << "off keeps the title's own colour";
    box->setState(Button::State::On);
    // One picture serves both checks: the own colour must be gone entirely, not merely joined by
    // controlText.
    QImage on = drawnOver(box, ground);
    EXPECT_FALSE(contains(on, titleArea, QColor(200, 0, 0)));
    EXPECT_TRUE(contains(on, titleArea, named("controlText"))) << "on, the whole title turns controlText";
    // The state is still On here, so this shows that the disabled colour takes the place of
    // controlText too.
    box->setEnabled(false);
    EXPECT_TRUE(contains(drawnOver(box, ground), titleArea, named("disabledControlUI")));
    EXPECT_TRUE(contains(drawnOver(box, ground), box->boxRect(), named("disabledControlUI"))) << "the mark too";
}

// The counts of sent() run on through the test, so the second click expects 2. Each click inverts
// the state left by the one before: Off to On, then On to Off.
TEST_F(VXColorCheckboxTest, ClickTogglesAndSendsWhereverItIsReleased)
{
    auto *box = outlet<VXColorCheckbox>("skipBox");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(box->state(), Button::State::On);
    EXPECT_EQ(sent("skip:"), 1);
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 10));
    // The release lies far to the right of the press, which is how the test leaves the box with
    // the button held.
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_EQ(box->state(), Button::State::Off) << "a release outside still clicks";
    EXPECT_EQ(sent("skip:"), 2);

    auto *radio = outlet<VXColorRadioButton>("radio");
    // Starting from On matters: a click that turns a radio button on would look the same whether
    // it toggles or only selects.
    radio->setState(Button::State::On);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(radio->state(), Button::State::Off) << "a radio button toggles like a check box";
}

// The title and the tool tip are handled alike: both are translated on skipBox and both stay in
// English on localizedBox, although the language is German for the two of them.
TEST_F(VXColorCheckboxTest, TitlesTranslateUnlessLocalized)
{
    load({QStringLiteral("de")});
    EXPECT_EQ(outlet<VXColorCheckbox>("skipBox")->title(), QStringLiteral("Fertig"));
    EXPECT_EQ(outlet<VXColorCheckbox>("skipBox")->toolTip(), QStringLiteral("Hilfe"));
    EXPECT_EQ(outlet<VXColorCheckbox>("localizedBox")->title(), QStringLiteral("Done"));
    EXPECT_EQ(outlet<VXColorCheckbox>("localizedBox")->toolTip(), QStringLiteral("Help"));
    EXPECT_EQ(outlet<VXColorRadioButton>("radio")->title(), QStringLiteral("Abbrechen"));
}

using VXColorSegmentedControlTest = ColorControlsFixture;

// A natural width is the image width, plus 8 between image and label if there are both, or 8 after
// an image alone, plus the label width, plus 16. The total adds a line of 1 point after each
// segment and one in front. With a label 30 wide the segments are 46, 34, 64 and 50, and the total
// is 1 + 47 + 35 + 65 + 51 = 199.
TEST_F(VXColorSegmentedControlTest, WidthTableTotalAndNaturalIndex)
{
    VXColorSegmentedControl control;
    control.setFont(QFont(QApplication::font().family(), 12));
    // Without segments only the leading line of 1 point remains, and the intrinsic width agrees
    // with it.
    EXPECT_EQ(control.totalSegmentWidth(), 1) << "no segments";
    EXPECT_EQ(control.intrinsicContentSize().width(), 1);

    control.setSegmentCount(4);
    QImage image(10, 6, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // The label is measured in the control's own font and rounded up to whole points, so the font
    // must be set before this line.
    const double label = std::ceil(QFontMetricsF(control.font()).size(Qt::TextSingleLine, QStringLiteral("Wide")).width());
    control.setLabel(QStringLiteral("Wide"), 0);
    control.setImage(image, 1);
    control.setLabel(QStringLiteral("Wide"), 2);
    control.setImage(image, 2);
    control.setLabel(QStringLiteral("Wide"), 3);
    // A width set by hand replaces the natural one altogether: this segment has a label, yet
    // neither the label nor the 16 points are added to the 50.
    control.setWidth(50, 3);
    const double widths[] = {label + 16, 10 + 8 + 16, 10 + 8 + label + 16, 50};
    double total = 1;
    for (int segment = 0; segment < 4; ++segment) {
        EXPECT_DOUBLE_EQ(control.widthForSegment(segment), widths[segment]) << segment;
        total += widths[segment] + 1;
    }
    EXPECT_DOUBLE_EQ(control.totalSegmentWidth(), total);

    // segmentIndex() works on the bare widths and leaves out the lines between them. With a label
    // 30 wide, 45.5 is still segment 0, 46 falls on the disabled segment 1 and gives nothing, and
    // 46 + 34 = 80 is the first position of segment 2.
    control.setEnabled(false, 1);
    EXPECT_EQ(control.segmentIndex(0), 0);
    EXPECT_EQ(control.segmentIndex(widths[0] - 0.5), 0);
    EXPECT_EQ(control.segmentIndex(widths[0]), std::nullopt) << "segment 1 is disabled";
    EXPECT_EQ(control.segmentIndex(widths[0] + widths[1]), 2);
    EXPECT_EQ(control.segmentIndex(total), std::nullopt) << "beyond the last segment";
}

// The drawn segments stretch or shrink with the control while the widths reported by
// widthForSegment() stay natural, so at the natural size, and only there, the two have to agree.
TEST_F(VXColorSegmentedControlTest, DrawnSegmentsFillTheWidthAndKeepTheirFixedPart)
{
    VXColorSegmentedControl control;
    control.setLabels({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    const double natural = control.totalSegmentWidth();
    control.resize(int(natural), 24);
    std::vector<QRectF> rects = control.drawnSegmentRects();
    for (int segment = 0; segment < 3; ++segment)
        EXPECT_EQ(rects[segment].width(), std::round(control.widthForSegment(segment))) << "at the natural width";

    // One width leaves 90 points to hand out, the other takes 30 away, so both directions of the
    // fitting are covered.
    for (const int width : {int(natural) + 90, int(natural) - 30}) {
        control.resize(width, 24);
        rects = control.drawnSegmentRects();
        // The first segment begins after the leading line of 1 point. At the far end the closing
        // line makes up the last point, and the tolerance of 2 leaves room for segments rounded to
        // whole points.
        EXPECT_EQ(rects.front().x(), 1);
        EXPECT_NEAR(rects.back().right() + 1, width, 2) << "no gap after the last segment, no overrun";
        for (const QRectF &rect : rects)
            EXPECT_GE(rect.width(), 16);
    }
}

// Two negative values are special: -1 stands for the last segment and -2 for the selected one.
// Every other value tried shows no default segment, and that includes 0 and 1, which are valid
// segment numbers.
TEST_F(VXColorSegmentedControlTest, DefaultSegmentChoices)
{
    auto *control = outlet<VXColorSegmentedControl>("segments");
    EXPECT_EQ(control->defaultSegment(), -1);
    EXPECT_EQ(control->shownDefaultSegment(), 2) << "the last one";
    // Selecting the first segment makes the answer for -2 differ from the answer for -1, which was
    // 2.
    control->setSelectedSegment(0);
    control->setDefaultSegment(-2);
    EXPECT_EQ(control->shownDefaultSegment(), 0) << "the selected one";
    for (const int other : {0, 1, 5, -3}) {
        control->setDefaultSegment(other);
        EXPECT_EQ(control->shownDefaultSegment(), std::nullopt) << other;
    }
}

// A press only marks a segment; the release inverts its selection and sends the action. The
// running count is 1 after the first click, 2 after the second one that deselects, and 3 after the
// click on a disabled segment.
TEST_F(VXColorSegmentedControlTest, PressShowsActiveSelectionAndReleaseInverts)
{
    auto *control = outlet<VXColorSegmentedControl>("segments");
    control->setDefaultSegment(0);
    // Another segment is selected at first, so the 0 reported during the press can only come from
    // the pressed segment.
    control->setSelectedSegment(2);
    const std::vector<QRectF> rects = control->drawnSegmentRects();
    const QPoint onFirst = rects[0].center().toPoint();

    QTest::mousePress(control, Qt::LeftButton, {}, onFirst);
    EXPECT_EQ(control->pressedSegment(), 0);
    EXPECT_EQ(control->selectedSegment(), 0) << "the pressed segment answers while pressed";
    const QImage pressed = rendered(control);
    // The pixel lies close to the top left corner of the segment, away from the label in its
    // middle.
    EXPECT_TRUE(nearRgb(pressed.pixelColor(rects[0].x() + 3, 4), named("selectedControlActive")));
    QTest::mouseRelease(control, Qt::LeftButton, {}, onFirst);
    EXPECT_EQ(control->pressedSegment(), std::nullopt);
    EXPECT_TRUE(control->isSelectedForSegment(0));
    EXPECT_EQ(sent("segment:"), 1);

    QTest::mouseClick(control, Qt::LeftButton, {}, onFirst);
    EXPECT_FALSE(control->isSelectedForSegment(0)) << "releasing over a selected segment deselects it";

    // This overload disables a single segment. Its selection no longer changes, while the control
    // as a whole goes on sending.
    control->setEnabled(false, 1);
    QTest::mouseClick(control, Qt::LeftButton, {}, rects[1].center().toPoint());
    EXPECT_FALSE(control->isSelectedForSegment(1));
    EXPECT_EQ(sent("segment:"), 3) << "a disabled segment still sends the action";

    // Without a segment number the whole control is disabled, and now the click has no effect on
    // the count.
    control->setEnabled(false);
    QTest::mouseClick(control, Qt::LeftButton, {}, onFirst);
    EXPECT_EQ(sent("segment:"), 3) << "a disabled control sends nothing";
}

// At twice the natural width the drawn segments and the natural ones lie in different places. The
// click must be matched with the drawn ones, or it would land on a later segment than the one the
// user sees.
TEST_F(VXColorSegmentedControlTest, AClickPicksTheSegmentDrawnUnderIt)
{
    auto *control = outlet<VXColorSegmentedControl>("segments");
    control->resize(int(control->totalSegmentWidth()) * 2, control->height());
    const std::vector<QRectF> rects = control->drawnSegmentRects();
    // Past the natural width of the first segment but still inside its drawn one.
    const QPoint inFirst(int(rects[0].right()) - 2, 12);
    // Guards the set-up: if the first segment were not stretched, the point would prove nothing
    // about which widths are used.
    ASSERT_GT(inFirst.x(), control->widthForSegment(0));
    QTest::mousePress(control, Qt::LeftButton, {}, inFirst);
    EXPECT_EQ(control->pressedSegment(), 0);
    QTest::mouseRelease(control, Qt::LeftButton, {}, inFirst);
    EXPECT_TRUE(control->isSelectedForSegment(0));
}

TEST_F(VXColorSegmentedControlTest, LabelsTranslateFromControls)
{
    load({QStringLiteral("de")});
    EXPECT_EQ(outlet<VXColorSegmentedControl>("segments")->labels(),
              (QStringList{QStringLiteral("Sichern"), QStringLiteral("Fertig"), QStringLiteral("Schließen")}));
}

using VXSquareSegmentedControlTest = ColorControlsFixture;

// Here a press moves the highlight and a release inside the control selects the highlighted
// segment. With widths of 100, the x positions 50, 150 and 250 are the middles of segments 0, 1
// and 2.
TEST_F(VXSquareSegmentedControlTest, EqualWidthsClickSelectsAndDragOutCancels)
{
    auto *control = outlet<VXSquareSegmentedControl>("squareSegments");
    for (int segment = 0; segment < 3; ++segment)
        EXPECT_EQ(control->widthForSegment(segment), 100);

    control->setEnabled(false, 1);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_EQ(control->indexOfSelectedItem(), 1) << "a disabled segment is selected all the same";
    // The highlight outlives the release, which is what the faint drawing further down relies on.
    EXPECT_EQ(control->indexOfHighlightedSegment(), 1);
    EXPECT_EQ(sent("square:"), 1);

    // Selecting from code moves the selection to 0 but leaves the highlight on segment 1, so both
    // looks appear in one picture.
    control->setSelectedSegment(0);
    const QImage shown = rendered(control);
    const QColor selected = systemColor(QStringLiteral("selectedControlColor"), *control);
    EXPECT_TRUE(nearRgb(shown.pixelColor(50, 3), selected));
    QColor faint = selected;
    faint.setAlphaF(0.3f);
    // The pixel is fully opaque although the highlight is faint, so the highlight is blended over
    // a solid background and not left see-through.
    EXPECT_EQ(shown.pixelColor(150, 3).alpha(), 255);
    EXPECT_FALSE(nearRgb(shown.pixelColor(150, 3), selected)) << "the last pressed one shows faintly";

    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(250, 20));
    // The pointer leaves through the bottom edge with its x unchanged. Losing the highlight
    // cancels the click, so the selection from before and the count of 1 both stand.
    QTest::mouseMove(control, QPoint(250, 80));
    EXPECT_EQ(control->indexOfHighlightedSegment(), std::nullopt);
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(250, 80));
    EXPECT_EQ(control->indexOfSelectedItem(), 0);
    EXPECT_EQ(sent("square:"), 1);
}

// With a count of 0 there is no width to share out, so widthForSegment() must answer 0 even for an
// index that does not exist, and a click finds no segment to highlight. The background is still
// painted.
TEST_F(VXSquareSegmentedControlTest, WithoutSegmentsItDrawsAndIgnoresClicks)
{
    auto *control = outlet<VXSquareSegmentedControl>("squareSegments");
    control->setSegmentCount(0);
    EXPECT_EQ(control->widthForSegment(0), 0);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_EQ(control->indexOfHighlightedSegment(), std::nullopt);
    EXPECT_EQ(sent("square:"), 0);
    const QImage shown = rendered(control);
    EXPECT_TRUE(nearRgb(shown.pixelColor(150, 20), systemColor(QStringLiteral("controlBackgroundColor"), *control)));
}

using VXColorStepperTest = ColorControlsFixture;

// The direction shown is worked out from the change of value between two drawings, not from the
// half being pressed. That is why the stepper is rendered after each step: the values go 1, 2, 3,
// 0, and the last step shows the decrease image although the upper half is still held.
TEST_F(VXColorStepperTest, HeldUpperHalfRepeatsAndShowsTheDirection)
{
    platform::foundation::ManualClock clock;
    // The clock is exchanged before the press, so that the repeat runs on time which moves only
    // when the test advances it.
    platform::foundation::Clock::setCurrent(&clock);
    auto *stepper = outlet<VXColorStepper>("stepper");
    stepper->setDoubleValue(1);
    // This drawing takes in the value 1 set from code, which gives the next one something to
    // compare with.
    rendered(stepper);
    const QPoint upper(6, 5);
    QTest::mousePress(stepper, Qt::LeftButton, {}, upper);
    rendered(stepper);
    EXPECT_EQ(stepper->doubleValue(), 2);
    EXPECT_EQ(&stepper->topImage(), &VXColorStepper::increaseDownImage());
    // A little more than the first delay makes the repeat due without depending on exact floating
    // point equality; the event loop then runs before the value is read.
    clock.advance(platform::controls::Stepper::initialRepeatDelay + 0.01);
    QApplication::processEvents();
    rendered(stepper);
    EXPECT_EQ(stepper->doubleValue(), 3) << "held, it repeats";
    EXPECT_EQ(&stepper->topImage(), &VXColorStepper::increaseDownImage());
    clock.advance(platform::controls::Stepper::repeatInterval);
    QApplication::processEvents();
    rendered(stepper);
    EXPECT_EQ(stepper->doubleValue(), 0) << "wrapped to the minimum";
    EXPECT_EQ(&stepper->topImage(), &VXColorStepper::decreaseDownImage()) << "the value went down";
    QTest::mouseRelease(stepper, Qt::LeftButton, {}, upper);
    // The plain face returns on the release itself, with no drawing in between.
    EXPECT_EQ(&stepper->topImage(), &VXColorStepper::faceImage());
    // One action for each of the three changes: 2, 3 and the wrap to 0.
    EXPECT_EQ(sent("step:"), 3);

    // The last drawn value was 0, so a jump to 3 counts as going up.
    stepper->setDoubleValue(3);
    rendered(stepper);
    EXPECT_TRUE(stepper->isIncrementing()) << "a value set from code sets the direction at the next drawing";
    // The clock is a local variable, so it must be taken out before the test returns. The checks
    // above are EXPECTs, which carry on after a failure and so always reach this line; an ASSERT
    // would return before it.
    platform::foundation::Clock::setCurrent(nullptr);
}

TEST_F(VXColorStepperTest, SizeByControlSizeAndDisabledColour)
{
    auto *stepper = outlet<VXColorStepper>("stepper");
    // The 13 × 22 artwork, 5 and 10 points lower at the small and mini sizes, its width in
    // proportion and rounded: 13 / 22 × 17 = 10.05, 13 / 22 × 12 = 7.09.
    ASSERT_EQ(VXColorStepper::backgroundImage().size(), QSizeF(13, 22));
    for (const auto &[size, expected] : {std::pair{Control::ControlSize::Regular, QSizeF(13, 22)},
                                         {Control::ControlSize::Small, QSizeF(10, 17)},
                                         {Control::ControlSize::Mini, QSizeF(7, 12)},
                                         {Control::ControlSize::Large, QSizeF(13, 22)}}) {
        stepper->setControlSize(size);
        EXPECT_EQ(stepper->intrinsicContentSize(), expected) << int(size);
    }
    stepper->setControlSize(Control::ControlSize::Regular);
    stepper->setEnabled(false);
    // The whole widget is searched, so the second check means that no part of it keeps the accent
    // colour.
    EXPECT_TRUE(contains(drawnOver(stepper, Qt::white), stepper->rect(), named("disabledControlUI")));
    EXPECT_FALSE(contains(drawnOver(stepper, Qt::white), stepper->rect(), named("controlAccent")));
}

using VXColorBoxTest = ColorControlsFixture;

// The panel is whatever the title leaves of the border area: it starts 1 point below the title and
// ends at the bottom of the border.
TEST_F(VXColorBoxTest, TitleColourPanelAndTranslation)
{
    auto *box = outlet<VXColorBox>("colorBox");
    EXPECT_EQ(box->titleColor(), named("label"));
    box->setUseUIColor(true);
    EXPECT_EQ(box->titleColor(), named("uiLabel"));
    // Must be asked before anything renders the box, since drawing would settle the request.
    EXPECT_TRUE(box->needsDisplay()) << "switching redraws at once";

    const QRectF panel = box->panelRect();
    EXPECT_EQ(panel.top(), box->titleRect().bottom() + 1);
    EXPECT_EQ(panel.bottom(), box->borderRect().bottom());
    EXPECT_TRUE(nearRgb(rendered(box).pixelColor(panel.center().toPoint()), named("shadedBackground")));
    box->setTitle(QString());
    EXPECT_EQ(box->panelRect(), box->borderRect()) << "without a title the panel fills the border area";

    load({QStringLiteral("de")});
    EXPECT_EQ(outlet<VXColorBox>("colorBox")->title(), QStringLiteral("Sichern"));
}

using VXTranslatedControlsTest = ColorControlsFixture;

// A translation happens on waking and sets isLocalized(), which holds back any later one. The
// language is German, yet the expected texts are English ones, because they come from the
// program's default table.
TEST_F(VXTranslatedControlsTest, TextsComeFromTheProgramsDefaultTableOnce)
{
    load({QStringLiteral("de")});
    auto *button = outlet<VXTranslatedButton>("translatedButton");
    EXPECT_EQ(button->title(), QStringLiteral("Copy Settings"));
    EXPECT_EQ(button->alternateTitle(), QStringLiteral("Paste Settings"));
    EXPECT_TRUE(button->toolTip().startsWith(QStringLiteral("Removes this effect")));
    EXPECT_TRUE(button->isLocalized());
    // Putting a key back as the title gives a second wake-up something it could translate, so an
    // unchanged title really shows that it did nothing.
    button->setTitle(QStringLiteral("CopyEffectSettingsHint"));
    button->awakeFromNib();
    EXPECT_EQ(button->title(), QStringLiteral("CopyEffectSettingsHint")) << "a second wake-up translates nothing";

    EXPECT_EQ(outlet<VXTranslatedButton>("keptButton")->title(), QStringLiteral("CopyEffectSettingsHint"));
    auto *box = outlet<VXTranslatedBox>("translatedBox");
    EXPECT_EQ(box->title(), QStringLiteral("Copy Settings"));
    EXPECT_EQ(box->toolTip(), QStringLiteral("Done")) << "a key of \"Controls\" only stays as it is";

    auto *label = outlet<VXTranslatedLabel>("translatedLabel");
    EXPECT_EQ(label->stringValue(), QStringLiteral("Done"));
    EXPECT_EQ(label->placeholderString(), QStringLiteral("Paste Settings"));
    auto *plain = outlet<VXTranslatedLabel>("plainLabel");
    EXPECT_EQ(plain->stringValue(), QStringLiteral("Copy Settings"));
    // Empty texts must stay empty and not turn into the result of looking up an empty key.
    EXPECT_TRUE(plain->placeholderString().isEmpty());
    EXPECT_TRUE(plain->toolTip().isEmpty());
}

// With square corners only the dirty rectangle is filled. With a corner radius the whole shape is
// filled whatever part is dirty, since the rounded outline belongs to the full bounds.
TEST(VXColorViewTest, FillsTheDirtyPartOrTheWholeRoundedShape)
{
    VXColorView view;
    view.resize(40, 30);
    EXPECT_EQ(view.color().alpha(), 0) << "a new view is clear";
    view.setColor(QColor(0, 0, 255));

    // The view's own drawing into a partly dirty image.
    class Probe : public VXColorView {
    public:
        using VXColorView::drawRect;
    };
    // Calls drawRect() directly so that the test can choose the dirty rectangle. The image starts
    // transparent, hence alpha 0 marks a pixel that was not touched.
    auto draw = [&](const QRectF &dirty) {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        static_cast<Probe &>(view).drawRect(painter, dirty);
        return image;
    };
    QImage partial = draw(QRectF(0, 0, 10, 10));
    EXPECT_EQ(partial.pixelColor(5, 5), QColor(0, 0, 255));
    EXPECT_EQ(partial.pixelColor(20, 20).alpha(), 0) << "only the dirty rectangle is filled";
    view.setCornerRadius(8);
    QImage rounded = draw(QRectF(0, 0, 10, 10));
    EXPECT_EQ(rounded.pixelColor(20, 20), QColor(0, 0, 255)) << "the whole rounded shape";
    // The arc has its centre at (8, 8). The nearest point of this pixel, (1, 1), is about 9.9 away
    // from it, more than the radius of 8, so not even a smoothed edge reaches it.
    EXPECT_EQ(rounded.pixelColor(0, 0).alpha(), 0) << "its corner stays clear";

    EXPECT_FALSE(view.mouseDownCanMoveWindow());
    view.setDragsWindow(true);
    EXPECT_TRUE(view.mouseDownCanMoveWindow());
}

using VXColorViewMoveTest = ColorControlsFixture;

// The handler counts its calls, so the second click has to leave the count at 1 once dragging is
// turned off.
TEST_F(VXColorViewMoveTest, APressMovesTheWindowWhileAllowed)
{
    int moves = 0;
    // The result is always true, because the counter is raised before it is compared.
    WindowMove::setHandler([&](QWidget *) { return ++moves > 0; });
    auto *view = outlet<VXColorView>("colorView");
    EXPECT_EQ(view->color(), QColor(200, 0, 0));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(moves, 1);
    view->setDragsWindow(false);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(moves, 1);
    // The handler holds a reference to the local counter and must not stay installed after the
    // test.
    WindowMove::setHandler({});
}

// Equal addresses show that each call returns the same shared object and not a fresh copy.
TEST(TextStylesTest, SharedOnceWithTheirOneSetting)
{
    EXPECT_EQ(&kVXParagraphStyleCentered(), &kVXParagraphStyleCentered());
    EXPECT_EQ(kVXParagraphStyleCentered().alignment, Qt::AlignHCenter);
    const auto &attributes = switchButtonTextAttributes();
    EXPECT_EQ(&attributes, &switchButtonTextAttributes());
    // The next line reads through the optional, so a missing font has to end the test here.
    ASSERT_TRUE(attributes.font.has_value());
    EXPECT_EQ(attributes.font->pointSizeF(), 16);
    EXPECT_FALSE(attributes.foregroundColor.has_value());
    EXPECT_FALSE(attributes.shadow.has_value());
}
