#include "Tessarine/controls/VXCursor.h"
#include "Tessarine/foundation/VXFrameInsideEditable.h"
#include "Tessarine/foundation/VXFrameRotatable.h"
#include "Tessarine/views/VXFrameEditActionDelegate.h"
#include "Tessarine/views/VXFrameEditDelegate.h"
#include "Tessarine/views/VXFrameEditView.h"

#include "platform/appkit/CursorStack.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Tessarine;
using Operation = VXFrameEditView::Operation;

namespace {

constexpr double degree = std::numbers::pi / 180;

// A host object: a frame that turns and, when asked, has a picture inside.
class EditTarget : public VXFrameRotatable, public VXFrameInsideEditable {
public:
    explicit EditTarget(const QRectF &frame, bool inside = false) : frame(frame), inside(inside) {}
    QRectF editFrame() const override { return frame; }
    void setEditFrame(const QRectF &value) override { frame = value; }
    double editRotation() const override { return rotation; }
    void setEditRotation(double value) override { rotation = value; }
    QPointF insideOffset() const override { return offset; }
    void setInsideOffset(const QPointF &value) override { offset = value; }
    double insideScale() const override { return scale; }
    void setInsideScale(double value) override { scale = value; }
    double insideRotation() const override { return turn; }
    void setInsideRotation(double value) override { turn = value; }
    bool allowsInsideEditing() const override { return inside; }

    QRectF frame;
    bool inside;
    double rotation = 0;
    QPointF offset;
    double scale = 1;
    double turn = 0;
};

// A frame that neither turns nor holds a picture.
class FlatTarget : public VXFrameEditable {
public:
    explicit FlatTarget(const QRectF &frame) : frame(frame) {}
    QRectF editFrame() const override { return frame; }
    void setEditFrame(const QRectF &value) override { frame = value; }
    QRectF frame;
};

class Actions : public VXFrameEditActionDelegate {
public:
    bool frameEditViewDragContentOut(VXFrameEditView &, const platform::appkit::Event &) override { return takesContent; }
    void frameEditViewDidDoubleClick(VXFrameEditView &) override { ++doubleClicks; }
    bool frameEditViewCanDuplicate(VXFrameEditView &) override { return canDuplicate; }
    void frameEditViewDuplicate(VXFrameEditView &) override { ++duplicates; }
    void frameEditViewDelete(VXFrameEditView &) override { ++deletes; }
    bool takesContent = true;
    bool canDuplicate = true;
    int doubleClicks = 0, duplicates = 0, deletes = 0;
};

// Guides on every value asked about, so that every snap point shows its lines.
class Guides : public VXFrameEditDelegate {
public:
    QRectF frameEditViewWillChangeFrame(VXFrameEditView &, const QRectF &, const QRectF &proposed) override { return proposed; }
    std::optional<double> frameEditViewSnapX(VXFrameEditView &, const QList<double> &, const Operation &, double) override { return offset; }
    std::optional<double> frameEditViewSnapY(VXFrameEditView &, const QList<double> &, const Operation &, double) override { return offset; }
    std::optional<QString> frameEditViewTitle(VXFrameEditView &) override { return title; }
    std::optional<double> offset = 0.0;
    std::optional<QString> title;
};

class FrameEditView : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(400, 300);
        view.setReferenceFrame(QRectF(0, 0, 400, 300));
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void edit(VXFrameEditable *target)
    {
        view.setTarget(target);
        view.updateOperationLocations();
    }
    // Points are given y up, as the view keeps its geometry.
    QPointF at(const QPointF &point) const { return {point.x(), view.height() - point.y()}; }
    // A move is a drag while the button is down.
    void mouse(QEvent::Type type, const QPointF &point, Qt::KeyboardModifiers modifiers = {})
    {
        if (type != QEvent::MouseMove)
            pressed = type == QEvent::MouseButtonPress;
        const Qt::MouseButtons held = pressed ? Qt::LeftButton : Qt::NoButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at(point), view.mapToGlobal(at(point)), button, held, modifiers);
        QApplication::sendEvent(&view, &event);
    }
    void drag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, from, modifiers);
        mouse(QEvent::MouseMove, to, modifiers);
        mouse(QEvent::MouseButtonRelease, to, modifiers);
    }
    void pinch(double value)
    {
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at({150, 125}),
                                  at({150, 125}), view.mapToGlobal(at({150, 125})), value, QPointF());
        QApplication::sendEvent(&view, &event);
    }
    QColor pixel(const QImage &image, const QPointF &point) const { return image.pixelColor(at(point).toPoint()); }

    // Whether anything is drawn at one of the points (dashed lines leave gaps).
    bool drawnAtAny(const QImage &image, const QList<QPointF> &points) const
    {
        for (const QPointF &point : points)
            if (pixel(image, point).alpha() > 0)
                return true;
        return false;
    }

    VXFrameEditView view;
    bool pressed = false;
};

void expectRect(const QRectF &actual, const QRectF &expected, double tolerance = 0.05)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

}  // namespace

TEST_F(FrameEditView, DragsResizeSnapAndFlipFramesAsTheTableSays)
{
    const struct {
        const char *name;
        QRectF start;
        double rotation;
        QPointF from, to;
        Qt::KeyboardModifiers modifiers;
        QRectF expected;
    } cases[] = {
        // The vertical part of the delta is dropped; 2.2 is no named ratio.
        {"right edge", {100, 100, 100, 50}, 0, {200, 125}, {210, 132}, {}, {100, 100, 110, 50}},
        // Turned by 90 degrees the local x axis points up.
        {"right edge turned", {100, 100, 100, 50}, 90 * degree, {150, 175}, {150, 185}, {}, {95, 105, 110, 50}},
        // Past the opposite side the frame flips; 50 × 50 is already 1:1.
        {"left edge past the right", {100, 100, 100, 50}, 0, {100, 125}, {250, 125}, {}, {200, 100, 50, 50}},
        // Corners keep the area: 170 × 100 becomes 16:9, 159 × 100 becomes 3:2 (4.6 beats 9.1).
        {"corner to 16:9", {100, 100, 150, 100}, 0, {250, 200}, {270, 200}, {}, {100, 100, 173.84, 97.79}},
        {"corner to 3:2", {100, 100, 150, 100}, 0, {250, 200}, {259, 200}, {}, {100, 100, 154.43, 102.96}},
        // A top edge at 160 × 96 snaps to the 16:9 height.
        {"top edge to 16:9", {100, 100, 160, 100}, 0, {180, 200}, {180, 196}, {}, {100, 100, 160, 90}},
        // Shift turns guides off but keeps ratio snapping.
        {"corner with Shift", {100, 100, 150, 100}, 0, {250, 200}, {270, 200}, Qt::ShiftModifier, {100, 100, 173.84, 97.79}},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        EditTarget target(entry.start);
        target.rotation = entry.rotation;
        edit(&target);
        drag(entry.from, entry.to, entry.modifiers);
        expectRect(target.frame, entry.expected);
    }

    // The turned frame's left edge stays where it was on the page.
    EditTarget turned({100, 100, 100, 50});
    turned.rotation = 90 * degree;
    edit(&turned);
    drag({150, 175}, {150, 185});
    const QPointF leftMiddle = turned.frame.center() + QPointF(0, -turned.frame.width() / 2);
    EXPECT_NEAR(leftMiddle.x(), 150, 1e-6);
    EXPECT_NEAR(leftMiddle.y(), 75, 1e-6);

    EXPECT_EQ(view.ratioName(1.3335), QStringLiteral("4:3"));
    EXPECT_FALSE(view.ratioName(1.334));
}

TEST_F(FrameEditView, TheRotationTransformsAreTheLayoutMirrorsTurnOnAQuarterTurn)
{
    EditTarget target({0, 0, 100, 50});
    target.rotation = 90 * degree;
    const VXLayoutMirror none;
    // Turning by the rotation carries the right middle to the top middle, and back.
    const QPointF turned = none.inverseMirror(QPointF(), target).map(QPointF(100, 25));
    EXPECT_NEAR(turned.x(), 50, 1e-9);
    EXPECT_NEAR(turned.y(), 75, 1e-9);
    const QPointF back = none.mirror(QPointF(), target).map(turned);
    EXPECT_NEAR(back.x(), 100, 1e-9);
    EXPECT_NEAR(back.y(), 25, 1e-9);
}

TEST_F(FrameEditView, ZonesAreTriedInTheirOrder)
{
    // A corner comes before the content drag; a ring point before everything.
    EditTarget inside({100, 100, 100, 50}, true);
    edit(&inside);
    mouse(QEvent::MouseButtonPress, {100, 100});
    EXPECT_EQ(view.frameOperation(), Operation::resize(VXFrameEditView::bottom | VXFrameEditView::left));
    mouse(QEvent::MouseButtonRelease, {100, 100});
    mouse(QEvent::MouseButtonPress, {150, 125});
    EXPECT_EQ(view.frameOperation(), Operation::of(Operation::Kind::insideDrag));
    mouse(QEvent::MouseButtonRelease, {150, 125});

    EditTarget small({100, 100, 12, 12}, true);
    edit(&small);
    mouse(QEvent::MouseButtonPress, {100, 100});
    EXPECT_EQ(view.frameOperation(), Operation::of(Operation::Kind::insideRotation));
    mouse(QEvent::MouseButtonRelease, {100, 100});

    // Without frame editing and inside content nothing is hit and no handle drawn.
    FlatTarget flat({100, 100, 100, 50});
    edit(&flat);
    EXPECT_GT(pixel(view.grab().toImage(), {98, 98}).alpha(), 0);
    view.setAllowsFrameEditing(false);
    edit(&flat);
    EXPECT_TRUE(view.operationLocations().empty());
    drag({150, 125}, {170, 140});
    drag({200, 125}, {220, 125});
    EXPECT_EQ(flat.frame, QRectF(100, 100, 100, 50));
    EXPECT_EQ(pixel(view.grab().toImage(), {98, 98}).alpha(), 0);
}

TEST_F(FrameEditView, InsideControlsScaleTurnAndDragTheContent)
{
    EditTarget target({100, 100, 100, 50}, true);
    edit(&target);
    // A click on the strip sets the scale at once: its ends and the point a quarter along.
    const struct { double x, scale; } strip[] = {{100, 0.3}, {125, 1.0}, {200, 8.0}};
    for (const auto &point : strip) {
        mouse(QEvent::MouseButtonPress, {point.x, 80});
        mouse(QEvent::MouseButtonRelease, {point.x, 80});
        EXPECT_NEAR(target.scale, point.scale, 1e-9) << point.x;
    }
    target.scale = 1;

    // Content dragged within the frame moves; dragged out to a host that takes it, it goes back.
    Actions actions;
    view.setActionDelegate(&actions);
    mouse(QEvent::MouseButtonPress, {150, 125});
    mouse(QEvent::MouseMove, {150, 140});
    EXPECT_NEAR(target.offset.y(), 15, 1e-9);
    mouse(QEvent::MouseMove, {150, 290});
    EXPECT_EQ(target.offset, QPointF());
    mouse(QEvent::MouseButtonRelease, {150, 290});

    // Pinches stay within 0.05 and 8.
    pinch(20);
    EXPECT_DOUBLE_EQ(target.scale, 8.0);
    pinch(-40);
    EXPECT_DOUBLE_EQ(target.scale, 0.05);

}

TEST_F(FrameEditView, RotationMovesInNineDegreeStepsUnlessShiftIsHeld)
{
    const QPointF centre(150, 125);
    const QPointF towards100 = centre + 60 * QPointF(std::cos(100 * degree), std::sin(100 * degree));
    const struct { Qt::KeyboardModifiers modifiers; double snapAngle, expected; } cases[] = {
        {{}, 9 * degree, 9 * degree},                 // 100° snaps to 99°, less the quarter turn
        {Qt::ShiftModifier, 9 * degree, 10 * degree},  // free
        {{}, 0, 10 * degree},                          // no step: no snapping, no division by it
    };
    for (const auto &entry : cases) {
        EditTarget target({100, 100, 100, 50});
        view.setSnapAngle(entry.snapAngle);
        edit(&target);
        drag({150, 170}, towards100, entry.modifiers);
        EXPECT_NEAR(target.rotation, entry.expected, 1e-9);
    }
    view.setSnapAngle(9 * degree);
}

TEST_F(FrameEditView, AltOverTheMoveStripShowsDuplicationAndDuplicatesOnlyWhenAllowed)
{
    EditTarget target({100, 100, 100, 50}, true);
    edit(&target);
    mouse(QEvent::MouseMove, {100, 108});
    ASSERT_EQ(view.showOperation(), Operation::resize(VXFrameEditView::move));
    QTest::keyPress(&view, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(view.showOperation(), Operation::of(Operation::Kind::duplicate));
    QTest::keyRelease(&view, Qt::Key_Alt);
    EXPECT_EQ(view.showOperation(), Operation::resize(VXFrameEditView::move));
    EXPECT_EQ(target.frame, QRectF(100, 100, 100, 50));

    FlatTarget flat({100, 100, 100, 50});
    edit(&flat);
    Actions actions;
    view.setActionDelegate(&actions);
    for (const bool allowed : {false, true}) {
        actions.canDuplicate = allowed;
        actions.duplicates = 0;
        drag({150, 125}, {160, 125}, Qt::AltModifier);
        EXPECT_EQ(actions.duplicates, allowed ? 1 : 0);
    }
    // The duplicate drag still moves the frame.
    EXPECT_EQ(flat.frame.topLeft(), QPointF(120, 100));

    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(actions.deletes, 1);
}

TEST_F(FrameEditView, TheZoneUnderThePointerPushesItsDirectionCursor)
{
    ASSERT_GT(VXCursor::cursors(QStringLiteral("CursorResize")).size(), 2);
    ASSERT_GT(VXCursor::cursors(QStringLiteral("CursorRotate")).size(), 2);
    const auto shown = [] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor ? std::optional(*cursor) : std::nullopt;
    };
    EditTarget target({100, 100, 100, 50});
    edit(&target);
    // The drawn cursors all have one shape: a change of direction must still change the cursor.
    // Turned by a quarter, the right side stands upright; turned by a half, the knob hangs below.
    const struct { QPointF point; double rotation; QCursor expected; } cases[] = {
        {{200, 125}, 0, VXCursor::resizeCursor(0)},     // right side
        {{150, 150}, 0, VXCursor::resizeCursor(90)},    // top side
        {{200, 150}, 0, VXCursor::resizeCursor(45)},    // top-right corner
        {{100, 150}, 0, VXCursor::resizeCursor(135)},   // top-left corner
        {{150, 170}, 0, VXCursor::rotateCursor(0)},     // the rotation knob
        {{150, 175}, 90, VXCursor::resizeCursor(90)},   // a long side of the upright frame
        {{150, 80}, 180, VXCursor::rotateCursor(180)},  // the knob of the upside-down frame
    };
    for (const auto &entry : cases) {
        target.rotation = entry.rotation * degree;
        view.updateOperationLocations();
        mouse(QEvent::MouseMove, entry.point);
        const auto cursor = shown();
        ASSERT_TRUE(cursor) << entry.point.x() << "," << entry.point.y() << " at " << entry.rotation;
        EXPECT_TRUE(*cursor == entry.expected) << entry.point.x() << "," << entry.point.y() << " at " << entry.rotation;
        EXPECT_EQ(platform::appkit::CursorStack::depth(), 1);
    }

    // Turning by the knob shows the snapped angle the frame takes.
    target.rotation = 0;
    view.updateOperationLocations();
    const QPointF towards100 = QPointF(150, 125) + 60 * QPointF(std::cos(100 * degree), std::sin(100 * degree));
    mouse(QEvent::MouseButtonPress, {150, 170});
    mouse(QEvent::MouseMove, towards100);
    ASSERT_TRUE(shown());
    EXPECT_TRUE(*shown() == VXCursor::rotateCursor(9));
    mouse(QEvent::MouseButtonRelease, towards100);

    // Away from every zone the cursor goes back to the system's.
    target.rotation = 0;
    view.updateOperationLocations();
    mouse(QEvent::MouseMove, {20, 20});
    EXPECT_EQ(platform::appkit::CursorStack::depth(), 0);
    EXPECT_FALSE(shown());
}

TEST_F(FrameEditView, DrawingShowsGuidesLabelsSliderAndTicksOnlyWhenTheyApply)
{
    EditTarget target({100, 100, 120, 90});
    edit(&target);
    // No delegate: no guide lines.
    // No delegate: no guide lines and no title (drawn just above the frame's bottom).
    const QList<QPointF> aboveTheCorner = {{100, 20}, {100, 21}, {100, 22}, {100, 23}};
    QList<QPointF> titleRow;
    for (int x = 140; x <= 180; ++x)
        titleRow << QPointF(x, 112);
    EXPECT_FALSE(drawnAtAny(view.grab().toImage(), aboveTheCorner));
    EXPECT_FALSE(drawnAtAny(view.grab().toImage(), titleRow));
    Guides guides;
    guides.title = QStringLiteral("Holiday");
    view.setDelegate(&guides);
    EXPECT_TRUE(drawnAtAny(view.grab().toImage(), aboveTheCorner));
    EXPECT_TRUE(drawnAtAny(view.grab().toImage(), titleRow));
    view.setDelegate(nullptr);

    // "4:3" in its dark box only while resizing.
    EXPECT_EQ(pixel(view.grab().toImage(), {160, 145}).alpha(), 0);
    mouse(QEvent::MouseButtonPress, {220, 190});
    mouse(QEvent::MouseMove, {220, 190});
    const QImage resizing = view.grab().toImage();
    mouse(QEvent::MouseButtonRelease, {220, 190});
    int dark = 0;
    for (int x = 150; x <= 170; ++x)
        dark += pixel(resizing, {double(x), 140}).alpha() > 150 && pixel(resizing, {double(x), 140}).lightness() < 80;
    EXPECT_GT(dark, 0);

    // The slider knob one quarter along at scale 1.
    EditTarget inside({100, 100, 200, 100}, true);
    edit(&inside);
    // Its white rim lies 7 above the line; at the largest scale it sits at the right end.
    for (const auto &[scale, x] : {std::pair{1.0, 150.0}, std::pair{8.0, 300.0}}) {
        inside.scale = scale;
        view.targetInsideMetricDidChange();
        const QImage slider = view.grab().toImage();
        EXPECT_GT(pixel(slider, {x, 87}).lightness(), 200) << scale;
        EXPECT_GT(pixel(slider, {x, 87}).alpha(), 200) << scale;
        EXPECT_EQ(pixel(slider, {225, 87}).alpha(), 0) << scale;
    }

    // 40 ticks while the rotation sits on a 9° step.
    EditTarget turning({100, 100, 100, 50});
    edit(&turning);
    mouse(QEvent::MouseButtonPress, {150, 170});
    mouse(QEvent::MouseMove, {150, 230});
    const QImage rotating = view.grab().toImage();
    mouse(QEvent::MouseButtonRelease, {150, 230});
    ASSERT_NEAR(turning.rotation, 0, 1e-9);
    int ticks = 0;
    for (int i = 0; i < 40; ++i) {
        const QPointF direction(std::cos(i * 9 * degree), std::sin(i * 9 * degree));
        QList<QPointF> along;
        // A dashed diagonal leaves gaps on its exact line: its neighbours count too.
        for (double radius = 20; radius <= 25; radius += 0.5)
            for (const QPointF &beside : {QPointF(), QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0), QPointF(0, -1)})
                along << QPointF(150, 125) + radius * direction + beside;
        ticks += drawnAtAny(rotating, along);
    }
    EXPECT_EQ(ticks, 40);
    // Idle, no ticks.
    EXPECT_FALSE(drawnAtAny(view.grab().toImage(), {QPointF(171, 125), QPointF(172, 125), QPointF(173, 125)}));
}

TEST_F(FrameEditView, TheRingAndTheRotateGestureTurnTheContentInSteps)
{
    EditTarget target({100, 100, 200, 100}, true);
    edit(&target);
    // The ring of radius 25 about the centre; from angle 0 to 50°, which snaps to 54° unless
    // Shift is held.
    const QPointF centre(200, 150);
    const QPointF start = centre + QPointF(25, 0);
    const QPointF end = centre + 40 * QPointF(std::cos(50 * degree), std::sin(50 * degree));
    for (const auto &[modifiers, expected] : {std::pair{Qt::KeyboardModifiers(), 54 * degree},
                                              std::pair{Qt::KeyboardModifiers(Qt::ShiftModifier), 50 * degree}}) {
        target.turn = 0;
        mouse(QEvent::MouseButtonPress, start, modifiers);
        EXPECT_EQ(view.frameOperation(), Operation::of(Operation::Kind::insideRotation));
        mouse(QEvent::MouseMove, end, modifiers);
        mouse(QEvent::MouseButtonRelease, end, modifiers);
        EXPECT_NEAR(target.turn, expected, 1e-9);
    }

    // Two rotate steps of 10° make 20°, shown at the nearest step, 18°.
    target.turn = 0;
    for (int step = 0; step < 2; ++step) {
        QNativeGestureEvent event(Qt::RotateNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at(centre), at(centre),
                                  view.mapToGlobal(at(centre)), 10, QPointF());
        QApplication::sendEvent(&view, &event);
    }
    EXPECT_NEAR(target.turn, 18 * degree, 1e-9);
}

TEST_F(FrameEditView, ADoubleClickInsideTheFrameGoesToTheActionDelegate)
{
    FlatTarget flat({100, 100, 100, 50});
    edit(&flat);
    Actions actions;
    view.setActionDelegate(&actions);
    for (const QPointF &point : {QPointF(150, 125), QPointF(20, 20)}) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, at(point).toPoint());
        QTest::mouseDClick(&view, Qt::LeftButton, {}, at(point).toPoint());
        QTest::mouseRelease(&view, Qt::LeftButton, {}, at(point).toPoint());
        EXPECT_EQ(actions.doubleClicks, 1) << point.x();
    }
}
