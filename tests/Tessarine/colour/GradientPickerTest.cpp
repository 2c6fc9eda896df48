#include "Tessarine/colour/VXGradientPicker.h"
#include "Tessarine/colour/NSColor+Name.h"
#include "ColourPickerFixtures.h"

#include "platform/appkit/ColourPanel.h"
#include "platform/controls/WindowUndo.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imaging/QColorBridge.h"
#include "support/ColourPanelParts.h"
#include "support/VisibleClick.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::Color;
using platform::foundation::GradientStops;

namespace {

const QString kMove = QStringLiteral("Move Gradient Color Location");

QVariantMap stop(const QVariant &location, const QString &color)
{
    QVariantMap entry{{QStringLiteral("Color"), color}};
    if (location.isValid())
        entry.insert(QStringLiteral("Location"), location);
    return entry;
}

QVariantMap description(const QVariantList &stops)
{
    return {{QStringLiteral("Colors"), stops}};
}

QList<double> locations(const VXGradientPicker &picker)
{
    QList<double> result;
    for (const auto &stop : picker.colors())
        result.append(stop.location);
    return result;
}

// An editor of 150 × 27 points in a shown window, with an undo manager and an action counter.
// Markers of the 11-point stop image sit in the lowest 11 rows; the bar spans rows 7 to 20.
class GradientPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        picker = new VXGradientPicker(&window);
        picker->setGeometry(0, 0, 150, 27);
        picker->setTarget(&counter);
        picker->setAction(QStringLiteral("changed:"));
        window.resize(160, 40);
        window.show();
        undo = platform::controls::WindowUndo::undoManager(picker);
        endGesture();
    }
    void TearDown() override
    {
        picker->deactivate();
        endGesture();
    }

    // Any left-button release ends the undo gesture; a pass of the event loop closes the undo group.
    void endGesture()
    {
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(155, 35));
        QCoreApplication::processEvents();
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(picker, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }

    // Widget x of a stop's marker centre at a location.
    static int markerX(double location) { return int(std::round(5.5 + location * 138)); }
    static QPoint onMarker(double location) { return {markerX(location), 22}; }
    static QPoint onBar(double location) { return {markerX(location), 14}; }

    void threeStops()
    {
        picker->setGradient({{0, Color::calibratedRGB(1, 0, 0, 1)},
                             {0.5, Color::calibratedRGB(0, 1, 0, 1)},
                             {1, Color::calibratedRGB(0, 0, 1, 1)}});
    }

    QWidget window;
    VXGradientPicker *picker = nullptr;
    platform::foundation::UndoManager *undo = nullptr;
    ActionCounter counter;
};

TEST_F(GradientPickerTest, NewEditorSavesWhiteToBlack)
{
    const QVariantList stops = picker->saveDescription().value(QStringLiteral("Colors")).toList();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops[0].toMap(), stop(0.0, QStringLiteral("1.0 1.0 1.0 1.0")));
    EXPECT_EQ(stops[1].toMap(), stop(1.0, QStringLiteral("0.0 0.0 0.0 1.0")));
    EXPECT_TRUE(picker->supportsAlpha());
    EXPECT_EQ(picker->intrinsicContentSize(), QSizeF(150, 27));
}

TEST_F(GradientPickerTest, LoadingRepairsAndTellsSo)
{
    struct Case {
        const char *name;
        QVariantList stops;
        QList<double> stored;
        bool intact;
    };
    const QString grey = QStringLiteral("0.3 0.3 0.3 1.0");
    const Case cases[] = {
        {"out of order", {stop(-0.2, grey), stop(0.5, grey), stop(0.4, grey), stop(0.9, grey)}, {0, 0.5, 0.5, 1}, false},
        {"single", {stop(0.3, grey)}, {0.3, 1}, false},
        {"none", {}, {0, 1}, false},
        {"sound", {stop(0.0, grey), stop(0.5, grey), stop(1.0, grey)}, {0, 0.5, 1}, true},
        {"no locations", {stop({}, grey), stop({}, grey), stop({}, grey)}, {0, 0, 1}, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(picker->loadDescription(description(c.stops)), c.intact) << c.name;
        EXPECT_EQ(locations(*picker), c.stored) << c.name;
    }
    EXPECT_FALSE(picker->loadDescription({{QStringLiteral("Colors"), QStringLiteral("nonsense")}}));
    EXPECT_EQ(locations(*picker), (QList<double>{0, 1}));
}

TEST_F(GradientPickerTest, StopColoursRoundTripExactly)
{
    const QString text = QStringLiteral("0.3 0.1 0.7 0.45");
    picker->loadDescription(description({stop(0.0, text), stop(1.0, text)}));
    EXPECT_EQ(picker->saveDescription().value(QStringLiteral("Colors")).toList()[0].toMap().value(QStringLiteral("Color")),
              text);
    // A missing colour repeats the one before; the first falls back to black.
    picker->loadDescription(description({QVariantMap{{QStringLiteral("Location"), 0.0}}, stop(1.0, text)}));
    EXPECT_EQ(NSColorExtension::name(picker->firstColor()), QStringLiteral("0.0 0.0 0.0 1.0"));
}

TEST_F(GradientPickerTest, MovesStayBetweenNeighboursAndEndsStay)
{
    threeStops();
    const double step = picker->minChange();
    picker->changeLocation(2.0, 1);
    EXPECT_DOUBLE_EQ(picker->colors()[1].location, 1 - step);
    picker->changeLocation(-3, 1);
    EXPECT_DOUBLE_EQ(picker->colors()[1].location, step);
    picker->changeLocation(0.5, 0);
    picker->changeLocation(0.5, 2);
    EXPECT_EQ(locations(*picker), (QList<double>{0, step, 1}));
    // Neighbours closer than two steps: the stop stays between them.
    picker->setGradient({{0, Color()}, {0.4, Color()}, {0.401, Color()}, {0.402, Color()}, {1, Color()}});
    picker->changeLocation(0.9, 2);
    EXPECT_LE(picker->colors()[2].location, 0.402);
    EXPECT_GE(picker->colors()[2].location, 0.4);
}

TEST_F(GradientPickerTest, AddingInsertsInOrderAndUndoRedoes)
{
    for (double outside : {0.0, 1.0, -0.5}) {
        picker->addColor(Color::calibratedWhite(0.5, 1), outside);
        EXPECT_EQ(picker->colors().size(), 2) << outside;
    }
    picker->addColor(Color::calibratedWhite(0.5, 1), 0.5);
    EXPECT_EQ(locations(*picker), (QList<double>{0, 0.5, 1}));
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Gradient Color"));
    undo->undo();
    EXPECT_EQ(locations(*picker), (QList<double>{0, 1}));
    undo->redo();
    EXPECT_EQ(locations(*picker), (QList<double>{0, 0.5, 1}));
}

TEST_F(GradientPickerTest, RemovingAndUndoingPutsTheSameStopBack)
{
    threeStops();
    picker->removeColor(0);
    picker->removeColor(2);
    EXPECT_EQ(picker->colors().size(), 3);
    picker->removeColor(1);
    EXPECT_EQ(picker->colors().size(), 2);
    EXPECT_EQ(counter.count, 1);
    undo->undo();
    ASSERT_EQ(picker->colors().size(), 3);
    EXPECT_EQ(picker->colors()[1].location, 0.5);
    EXPECT_EQ(picker->colors()[1].color, Color::calibratedRGB(0, 1, 0, 1));
}

TEST_F(GradientPickerTest, RecolouringAnEndNotifiesItsOwnKey)
{
    QSignalSpy gradient(picker, &VXGradientPicker::gradientChanged);
    QSignalSpy first(picker, &VXGradientPicker::firstColorChanged);
    QSignalSpy last(picker, &VXGradientPicker::lastColorChanged);
    picker->setFirstColor(Color::calibratedRGB(1, 0, 0, 1));
    EXPECT_EQ(std::tuple(gradient.count(), first.count(), last.count()), std::tuple(1, 1, 0));
    picker->setLastColor(Color::calibratedRGB(0, 0, 1, 1));
    EXPECT_EQ(std::tuple(gradient.count(), first.count(), last.count()), std::tuple(2, 1, 1));
    picker->change(Color::pattern(QVariant()), 0);  // no RGB form: nothing changes
    picker->change(Color::calibratedWhite(1, 1), 7);
    EXPECT_EQ(gradient.count(), 2);
    EXPECT_EQ(counter.count, 2);
}

TEST_F(GradientPickerTest, SelectingOnTheSharedPanelLeavesOneSameColourStep)
{
    threeStops();
    picker->setSelectedIndex(1);
    EXPECT_EQ(VXColorWell::panelOwner(), picker);
    EXPECT_EQ(picker->color(), Color::calibratedRGB(0, 1, 0, 1));
    EXPECT_EQ(counter.count, 1);
    ASSERT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Gradient Color"));
    undo->undo();
    EXPECT_EQ(picker->colors()[1].color, Color::calibratedRGB(0, 1, 0, 1));
    picker->deactivate();
    EXPECT_FALSE(picker->selectedIndex());
}

TEST_F(GradientPickerTest, DragIsOneStepAndEndsSelected)
{
    threeStops();
    const double step = picker->minChange();
    QTest::mousePress(picker, Qt::LeftButton, {}, onMarker(0.5));
    QCoreApplication::processEvents();
    QTest::mouseMove(picker, onMarker(0.7));
    QCoreApplication::processEvents();
    QTest::mouseMove(picker, QPoint(149, 22));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(picker->colors()[1].location, 1 - step);
    QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(149, 22));
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->selectedIndex(), 1);
    picker->deactivate();
    QCoreApplication::processEvents();
    while (undo->canUndo() && undo->undoActionName() != kMove)
        undo->undo();
    ASSERT_EQ(undo->undoActionName(), kMove);
    undo->undo();
    EXPECT_DOUBLE_EQ(picker->colors()[1].location, 0.5);
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(GradientPickerTest, DraggingAnEndDoesNothing)
{
    QTest::mousePress(picker, Qt::LeftButton, {}, onMarker(0));
    QTest::mouseMove(picker, onMarker(0.5));
    QTest::mouseRelease(picker, Qt::LeftButton, {}, onMarker(0.5));
    EXPECT_EQ(locations(*picker), (QList<double>{0, 1}));
}

TEST_F(GradientPickerTest, BarClickAddsAnInvisibleStopAndDoubleClickAddsOne)
{
    picker->setGradient({{0, Color::calibratedRGB(1, 0, 0, 1)}, {1, Color::calibratedRGB(0, 0, 1, 1)}});
    QTest::mouseClick(picker, Qt::LeftButton, {}, onBar(0.25));
    ASSERT_EQ(picker->colors().size(), 3);
    const auto added = picker->colors()[1];
    EXPECT_NEAR(added.location, 0.25, 0.01);
    EXPECT_NEAR(added.color.red(), 1 - added.location, 1e-9);
    EXPECT_NEAR(added.color.blue(), added.location, 1e-9);
    undo->undo();
    EXPECT_EQ(picker->colors().size(), 2);

    endGesture();
    // Two clicks in a row at one place: the second has a click count of 2.
    QTest::mouseClick(picker, Qt::LeftButton, {}, onBar(0.75));
    QTest::mouseClick(picker, Qt::LeftButton, {}, onBar(0.75));
    EXPECT_EQ(picker->colors().size(), 3);
}

TEST_F(GradientPickerTest, BadgeRemovesTheSelectedStop)
{
    threeStops();
    QTest::mouseClick(picker, Qt::LeftButton, {}, onMarker(0.5));
    ASSERT_EQ(picker->selectedIndex(), 1);
    ASSERT_TRUE(picker->badgeRect());
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->flipped(picker->badgeRect()->center()).toPoint());
    EXPECT_EQ(picker->colors().size(), 2);
    EXPECT_FALSE(picker->selectedIndex());
}

TEST_F(GradientPickerTest, KeysMoveTabAndDelete)
{
    threeStops();
    QSignalSpy beeps(picker, &VXGradientPicker::beeped);
    picker->setSelectedIndex(1);
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(picker->colors()[1].location, 0.5 + 3 * picker->minChange());
    int moves = 0;
    while (undo->canUndo()) {
        moves += undo->undoActionName() == kMove;
        undo->undo();
    }
    EXPECT_EQ(moves, 3);

    key(Qt::Key_Tab);
    EXPECT_EQ(picker->selectedIndex(), 2);
    key(Qt::Key_Tab);
    EXPECT_EQ(picker->selectedIndex(), 0);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(picker->selectedIndex(), 2);
    key(Qt::Key_Left);  // an end stop cannot move
    EXPECT_EQ(beeps.count(), 1);

    picker->setSelectedIndex(1);
    key(Qt::Key_Backspace);
    EXPECT_EQ(picker->colors().size(), 2);
    EXPECT_FALSE(picker->selectedIndex());
    key(Qt::Key_Backspace);
    key(Qt::Key_Right);
    EXPECT_EQ(beeps.count(), 3);
    picker->setSelectedIndex(0);
    key(Qt::Key_Tab);  // two stops: nothing to walk to
    EXPECT_EQ(beeps.count(), 4);
}

// The editor continuous (as made) and not.
class GradientPanelTest : public GradientPickerTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        GradientPickerTest::TearDown();
        platform::appkit::ColourPanel::shared().hide();
    }
};

// A click on a stop's marker opens the shared panel on that stop; a drag in the panel's colour
// field recolours the stop at every step (at the release when the editor is not continuous), and
// the whole drag is one undo step back to the colour the stop had before it.
TEST_P(GradientPanelTest, ADragInThePanelRecoloursTheSelectedStopAsOneUndoStep)
{
    threeStops();
    picker->setContinuous(GetParam());
    const Color green = Color::calibratedRGB(0, 1, 0, 1);
    ASSERT_TRUE(clickVisible(picker, onMarker(0.5)));
    QCoreApplication::processEvents();
    ASSERT_EQ(VXColorWell::panelOwner(), picker);
    ASSERT_EQ(picker->selectedIndex(), 1);

    QList<Color> whileHeld;
    ASSERT_TRUE(dragVisible(ColourPanelParts::colourField(), QPoint(20, 20), QPoint(150, 120), 4, {},
                            [&](int) { whileHeld.append(picker->colors()[1].color); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(whileHeld.size(), 4);
    for (int step = 0; step < whileHeld.size(); ++step) {
        if (GetParam())
            EXPECT_NE(whileHeld[step], step == 0 ? green : whileHeld[step - 1]) << "a new colour at move " << step;
        else
            EXPECT_EQ(whileHeld[step], green) << "nothing before the release, move " << step;
    }
    const QColor dragged = platform::appkit::ColourPanel::shared().currentColor();
    EXPECT_EQ(platform::imaging::toQColor(picker->colors()[1].color).rgba(), dragged.rgba());

    ASSERT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Change Gradient Color"));
    undo->undo();
    EXPECT_EQ(picker->colors()[1].color, green) << "one step back to the colour before the drag";
}

INSTANTIATE_TEST_SUITE_P(Modes, GradientPanelTest, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "Continuous" : "NotContinuous"); });

TEST_F(GradientPickerTest, MarkerHitTestAndGeometry)
{
    threeStops();
    // Centred by half the image's height (11 × 11 here, so the same as by its width).
    EXPECT_EQ(picker->markerRect(1), QRectF(std::round(5.5 + 69 - 5.5), 0, 11, 11));
    EXPECT_EQ(picker->stopAt(QPointF(74, 5)), 1);
    EXPECT_FALSE(picker->stopAt(QPointF(74, 15)));
    EXPECT_EQ(picker->barRect(), QRectF(5.5, 7, 138, 13));
}

}  // namespace
