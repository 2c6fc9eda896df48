/*
 * Drives a gradient picker control through synthetic mouse and keyboard events and checks the
 * stops, the selection and the number of actions it reports. The fixture builds a picker of fixed
 * size in a window and points it at a target that counts actions, and helpers turn gradient
 * locations into widget points. The tests then add, drag, step, delete and recolour stops and read
 * the result back from the picker. The colour panel is shared by the whole process, so the fixture
 * detaches the picker and hides the panel after each test.
 */
#include "library/controls/VXClassicGradientPicker.h"

#include "platform/appkit/ColourPanel.h"
#include "platform/appkit/View.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QTest>

using platform::foundation::Color;
using platform::foundation::GradientStops;

namespace {

// A 224-point control: its bar starts at the marker width (11) and is 200 points wide, so a
// location maps to whole points.
class GradientStopEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The picker and the target are children of the window, which deletes them; the fixture
        // holds plain pointers and must not delete them itself.
        window.resize(240, 40);
        picker = new VXClassicGradientPicker(&window);
        picker->setGeometry(0, 0, 224, 27);
        target = new platform::appkit::View(&window);
        // The handler's name must match the string given to setAction below, otherwise the counter
        // stays at 0 and the checks on actions lose their meaning.
        target->setCommandHandler(QStringLiteral("controlValueChanged:"), [this](QObject *) { ++actions; });
        picker->setTarget(target);
        picker->setAction(QStringLiteral("controlValueChanged:"));
        window.show();
        // A fatal failure in SetUp skips the test body, so no test runs with a bar on which its
        // locations would miss whole points.
        ASSERT_DOUBLE_EQ(picker->gradientRect().width(), 200);
    }
    void TearDown() override
    {
        // The picker lets go of the panel before it is hidden, since the panel outlives this
        // fixture and the next test uses the same one.
        picker->deactivate();
        platform::appkit::ColourPanel::shared().hide();
    }

    // Points of the control with y up.
    QPoint at(double x, double y) const { return QPoint(int(x), int(picker->height() - y)); }
    // With the bar starting at 11, location 0.25 gives x = 11 + 200 * 0.25 = 61; a y of 13 becomes
    // 27 - 13 = 14 in Qt's downward coordinates.
    QPoint atLocation(double location, double y) const { return at(picker->gradientRect().x() + 200 * location, y); }
    void click(const QPoint &point) { QTest::mouseClick(picker, Qt::LeftButton, {}, point); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(picker, key, modifiers); }
    void threeStops()
    {
        picker->setGradient({{0, Color::calibratedRGB(1, 0, 0, 1)}, {0.5, Color::calibratedRGB(0, 1, 0, 1)},
                             {1, Color::calibratedRGB(0, 0, 1, 1)}});
    }

    QWidget window;
    VXClassicGradientPicker *picker = nullptr;
    platform::appkit::View *target = nullptr;
    int actions = 0;
};

TEST_F(GradientStopEditorTest, ClickingTheBarAddsAStopThatKeepsTheGradient)
{
    ASSERT_EQ(picker->stops().count(), 2);
    EXPECT_EQ(picker->stops().colorAt(0), Color::calibratedRGB(1, 1, 1, 1));
    EXPECT_EQ(picker->selectedIndex(), VXClassicGradientPicker::notFound);

    click(atLocation(0.25, 13));
    // The new stop takes the colour the gradient already had there: a quarter of the way from
    // white (1) down to 0 is 0.75. That is why no action is expected.
    ASSERT_EQ(picker->stops().count(), 3);
    EXPECT_DOUBLE_EQ(picker->stops().locationAt(1), 0.25);
    EXPECT_EQ(picker->stops().colorAt(1), Color::calibratedRGB(0.75, 0.75, 0.75, 1));
    EXPECT_EQ(picker->selectedIndex(), 1);
    EXPECT_TRUE(picker->isActive()) << "the colour panel edits the new stop";
    EXPECT_EQ(actions, 0) << "the gradient looks the same";

    // This press lands on location 0 exactly, where the first stop sits. The new stop is put at
    // 0.002 instead and takes index 1, ahead of the one added at 0.25.
    click(at(picker->gradientRect().x(), 13));
    EXPECT_DOUBLE_EQ(picker->stops().locationAt(1), 0.002) << "never at 0 itself";
}

TEST_F(GradientStopEditorTest, InnerStopsMoveOnlyBetweenTheirNeighbours)
{
    threeStops();
    QTest::mousePress(picker, Qt::LeftButton, {}, atLocation(0.5, 4));
    EXPECT_EQ(picker->mouseDownIndex(), 1);
    // The move to 0.7 is accepted. The next one, to 1.05, would pass the neighbour at 1 and is
    // ignored rather than clamped, so the stop remains at 0.7. The whole drag counts as one
    // action.
    QTest::mouseMove(picker, atLocation(0.7, 4));
    QTest::mouseMove(picker, atLocation(1.05, 4));
    QTest::mouseRelease(picker, Qt::LeftButton, {}, atLocation(1.05, 4));
    EXPECT_DOUBLE_EQ(picker->stops().locationAt(1), 0.7) << "held at its last place left of the neighbour";
    EXPECT_EQ(actions, 1);

    QTest::mousePress(picker, Qt::LeftButton, {}, atLocation(0, 4));
    QTest::mouseMove(picker, atLocation(0.3, 4));
    QTest::mouseRelease(picker, Qt::LeftButton, {}, atLocation(0.3, 4));
    EXPECT_DOUBLE_EQ(picker->stops().locationAt(0), 0) << "the first stop stays";
}

TEST_F(GradientStopEditorTest, KeysMoveWalkAndDeleteStops)
{
    threeStops();
    int beeps = 0;
    QObject::connect(picker, &VXClassicGradientPicker::beeped, [&beeps] { ++beeps; });
    picker->setSelectedIndex(1);
    struct Move {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Starting from 0.5, a plain arrow moves by 0.005 (one point of the 200-point bar), Shift
        // makes that 0.05 and Alt 0.0005. Each expected value builds on the one before it: 0.5 +
        // 0.005 + 0.05 - 0.0005 - 0.005 = 0.5495.
        double location;
    } moves[] = {{Qt::Key_Right, {}, 0.505}, {Qt::Key_Right, Qt::ShiftModifier, 0.555},
                 {Qt::Key_Left, Qt::AltModifier, 0.5545}, {Qt::Key_Left, {}, 0.5495}};
    for (const Move &move : moves) {
        key(move.key, move.modifiers);
        // Repeated additions gather rounding errors, hence a tolerance instead of an exact
        // comparison.
        EXPECT_NEAR(picker->stops().locationAt(1), move.location, 1e-12);
    }
    EXPECT_EQ(beeps, 0);

    picker->setSelectedIndex(2);
    key(Qt::Key_Left);
    EXPECT_EQ(beeps, 1) << "an end stop does not move";
    key(Qt::Key_Tab);
    EXPECT_EQ(picker->selectedIndex(), 0) << "Tab wraps to the first stop";
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(picker->selectedIndex(), 2) << "Shift-Tab wraps to the last";

    // The last stop is still selected here after Shift-Tab, so this deletion is refused. The
    // middle stop, selected next, can go.
    key(Qt::Key_Backspace);
    EXPECT_EQ(picker->stops().count(), 3) << "end stops stay";
    picker->setSelectedIndex(1);
    key(Qt::Key_Delete);
    EXPECT_EQ(picker->stops().count(), 2);
    EXPECT_EQ(picker->selectedIndex(), VXClassicGradientPicker::notFound);
    // The total has risen by just one since the refused move, so wrapping with Tab and the refused
    // Backspace add no beep of their own.
    key(Qt::Key_Tab);
    EXPECT_EQ(beeps, 2) << "nothing selected to walk from";
}

TEST_F(GradientStopEditorTest, TheBadgeDeletesTheSelectedStopItBelongsTo)
{
    threeStops();
    picker->setSelectedIndex(1);
    // The rectangle is in the control's y-up points, where top() is the smaller y and so the lower
    // edge; the press lands 3 points above it.
    const QRectF badge = picker->badgeRect(1);
    // Over the bar as well: a press there must delete, not add a stop.
    click(at(badge.center().x(), badge.top() + 3));
    EXPECT_EQ(picker->stops().count(), 2);
    EXPECT_EQ(picker->selectedIndex(), VXClassicGradientPicker::notFound);
    EXPECT_EQ(actions, 1);
}

TEST_F(GradientStopEditorTest, TheSharedColourPanelRecoloursTheSelectedStop)
{
    threeStops();
    picker->setSelectedIndex(1);
    ASSERT_TRUE(picker->isActive());
    // Selecting the stop hands its colour to the panel. If the panel's answer were taken as an
    // edit, it would also add to the action count checked below.
    EXPECT_EQ(picker->stops().colorAt(1), Color::calibratedRGB(0, 1, 0, 1)) << "the panel's echo is ignored";
    platform::appkit::ColourPanel::shared().setCurrentColor(QColor(255, 0, 255));
    EXPECT_EQ(picker->stops().colorAt(1), Color::calibratedRGB(1, 0, 1, 1));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(picker->stops().colorAt(0), Color::calibratedRGB(1, 0, 0, 1));
}

TEST_F(GradientStopEditorTest, AtMostAHundredStopsAndDescriptionsOfThreeOrMore)
{
    // 120 stops from 0 to 1 are more than the control accepts; setGradient keeps 100 of them.
    GradientStops many;
    for (int i = 0; i < 120; ++i)
        many.append({i / 119.0, Color::calibratedWhite(i / 119.0, 1)});
    picker->setGradient(many);
    EXPECT_EQ(picker->stops().count(), 100);
    platform::foundation::LogCapture log;
    EXPECT_EQ(picker->addColorAt(0.5), 0);
    // Counted before the next call, so that exactly one warning belongs to the refused stop at
    // 0.5.
    EXPECT_EQ(log.lines().filter(QStringLiteral("Warning: Trying to add more than a hundred colors to an array")).size(), 1);
    EXPECT_EQ(picker->addColorAt(1.0), 0);

    threeStops();
    const GradientStops before = picker->gradient();
    picker->loadDescription({{QStringLiteral("Colors"), QStringList{QStringLiteral("1 0 0 1"), QStringLiteral("0 0 1 1")}},
                             {QStringLiteral("Locations"), QVariantList{0.0, 1.0}}});
    EXPECT_EQ(picker->gradient(), before) << "two stops are not a description";
    const QVariantMap saved = picker->saveDescription();
    // An empty gradient is set between saving and loading, so that the three stops found
    // afterwards are not simply left over.
    picker->setGradient({});
    picker->loadDescription(saved);
    EXPECT_EQ(picker->stops().count(), 3);
    EXPECT_DOUBLE_EQ(picker->stops().locationAt(1), 0.5);
}

}  // namespace
