/*
 * Drives two handle views with synthetic mouse input: one resizes by its sides, the other rotates
 * by a ring and can rescale. Host puts a view in a shown window, a recorder set as its delegate
 * stores what a press, a move and a release report, and the tests compare those reports with
 * values worked out by hand. Points are written with y up and go through onScreen() before they
 * reach QTest or an event. Cursors are compared by their pictures.
 */
#include "library/controls/VXResizeView.h"
#include "library/controls/VXRotationView.h"
#include "library/interface/VXCursorStack.h"
#include "library/interface/VXGlyphCursor.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

namespace {

struct ResizeReport {
    // A mask of added bits: 1 is the top, 4 the bottom, 8 the left and 32 the right, so 12 is the
    // bottom left corner and 40 means left and right.
    unsigned sides;
    // Growth since the previous report, positive when the side moves outwards whichever side it
    // is.
    QSizeF change;
    VXResizeViewDelegate::Phase phase;
};

// Appends the calls in the order they arrive, so after one gesture the first entry is the press
// and the last the release.
class ResizeRecorder : public QObject, public VXResizeViewDelegate {
public:
    void resizeViewDidResize(VXResizeView *, unsigned sides, const QSizeF &change, Phase phase) override
    {
        reports.push_back({sides, change, phase});
    }
    std::vector<ResizeReport> reports;
};

// Logs both callbacks as text such as "rotate 30.000 1", so one list shows their order, their kind
// and, as the last character, whether the gesture was still going on.
class RotationRecorder : public QObject, public VXRotationViewDelegate {
public:
    explicit RotationRecorder(bool rescales) : m_rescales(rescales) {}
    // The view offers its scale arrows depending on this answer, which stays fixed for the life of
    // the recorder.
    bool answersRescale() const override { return m_rescales; }
    void rotationViewDidRotateTo(VXRotationView *, double angle, bool inProgress) override
    {
        calls.push_back(QStringLiteral("rotate %1 %2").arg(angle, 0, 'f', 3).arg(inProgress));
        // Scale calls leave this alone, so it still holds the latest angle when a scale report
        // comes after a rotation.
        lastRotation = angle;
    }
    void rotationViewDidResizeTo(VXRotationView *, double scale, bool inProgress) override
    {
        calls.push_back(QStringLiteral("scale %1 %2").arg(scale, 0, 'f', 3).arg(inProgress));
    }
    QStringList calls;
    double lastRotation = 0;

private:
    bool m_rescales;
};

// Points are given with y up, as the views measure them; QTest wants them on screen.
QPoint onScreen(const QWidget &view, double x, double y)
{
    // Flips y about the view's height: y = 90 in a view 100 high lands on row 10. The conversion
    // to int cuts off fractions, so a point such as 99.9 becomes 99 unless the caller rounds it
    // first.
    return QPoint(int(x), int(view.height() - y));
}

// A window holding a view over its whole area, shown off screen.
template <typename ViewClass> struct Host {
    explicit Host(QSize size)
    {
        window.resize(size);
        // The window owns the view as its Qt parent, so the raw pointer lives as long as the Host
        // and must not be deleted by a test.
        view = new ViewClass(&window);
        view->setGeometry(QRect(QPoint(), size));
        window.show();
    }
    QWidget window;
    ViewClass *view;
};

bool sameImage(const QCursor &cursor, const QCursor &expected)
{
    // Two cursors built separately hold different pixmap objects even for the same picture, so the
    // pixels are compared. This suits cursors made from pixmaps; standard shapes have none and
    // would compare equal.
    return cursor.pixmap().toImage() == expected.pixmap().toImage();
}

TEST(ResizeView, SidesAndAnglesFollowTheAllowedSides)
{
    VXResizeView view;
    view.resize(200, 100);
    EXPECT_EQ(view.allowedSides(), 63u);
    EXPECT_EQ(view.hint(), QStringLiteral("ResizeFrameHint"));
    // The expected corner angles are the mean of their two sides, with right 0, top 90, left 180
    // and bottom 270: bottom right gives (270 + 0) / 2 = 135, and top left (180 + 90) / 2 = 135 as
    // well.
    struct Case {
        unsigned allowed;
        QPointF point;
        unsigned sides;
        double angle;
    } cases[] = {
        {63, {10, 10}, 12, 225}, {63, {190, 10}, 36, 135}, {63, {190, 90}, 33, 45}, {63, {10, 90}, 9, 135},
        {63, {100, 95}, 1, 90},  {63, {5, 50}, 8, 180},    {63, {100, 50}, 0, 0},   {40, {100, 95}, 0, 0},
        {40, {5, 95}, 8, 180},   {40, {195, 5}, 32, 0},
    };
    for (const Case &c : cases) {
        // The mask is applied before the angle is found: with 40 the point (5, 95) loses its top
        // bit, so 9 becomes 8 and the arrow points along 180 and not 135.
        view.setAllowedSides(c.allowed);
        EXPECT_EQ(view.sidesAtLocation(c.point), c.sides) << c.point.x() << "," << c.point.y();
        EXPECT_DOUBLE_EQ(view.angleForLocation(c.point), c.angle) << c.point.x() << "," << c.point.y();
    }
    view.setAllowedSides(40);
    EXPECT_EQ(view.handleRects().size(), 2) << "only the side middles on the left and right";
    // A square of 7 centred on the middle of the left side: 46.5 + 3.5 = 50, half the height.
    EXPECT_EQ(view.handleRects().at(0), QRectF(1, 46.5, 7, 7));
}

TEST(ResizeView, DraggingACornerReportsTheMotionSinceTheLastStep)
{
    Host<VXResizeView> host({200, 100});
    ResizeRecorder recorder;
    host.view->setDelegate(&recorder);
    // 9 points in: at 10 the press would fall in the middle, which lets presses through.
    QTest::mousePress(host.view, Qt::LeftButton, {}, onScreen(*host.view, 9, 9));
    // The pointer goes 5 left and 5 down, which moves both the left and the bottom side outwards,
    // hence a change of (5, 5) below.
    QTest::mouseMove(host.view, onScreen(*host.view, 4, 4));
    // Released where the last move ended, so nothing is left to report and the change is zero.
    QTest::mouseRelease(host.view, Qt::LeftButton, {}, onScreen(*host.view, 4, 4));
    // Stops the test on a wrong count, as the lines below index the reports directly.
    ASSERT_EQ(recorder.reports.size(), 3u);
    EXPECT_EQ(recorder.reports[0].sides, 12u);
    EXPECT_EQ(recorder.reports[1].change, QSizeF(5, 5)) << "left and bottom grow outwards";
    using Phase = VXResizeViewDelegate::Phase;
    const Phase phases[] = {recorder.reports[0].phase, recorder.reports[1].phase, recorder.reports[2].phase};
    EXPECT_EQ(std::vector<Phase>(phases, phases + 3), (std::vector<Phase>{Phase::Pressed, Phase::Dragged, Phase::Released}));
    EXPECT_EQ(recorder.reports[0].change, QSizeF(0, 0));
    EXPECT_EQ(recorder.reports[2].change, QSizeF(0, 0));

    recorder.reports.clear();
    QTest::mousePress(host.view, Qt::LeftButton, {}, onScreen(*host.view, 195, 50));
    // The drag goes on past the view's edge at 200: 202 - 195 = 7. The right side alone is held,
    // so the height change is 0.
    QTest::mouseMove(host.view, onScreen(*host.view, 202, 50));
    QTest::mouseRelease(host.view, Qt::LeftButton, {}, onScreen(*host.view, 202, 50));
    ASSERT_EQ(recorder.reports.size(), 3u);
    EXPECT_EQ(recorder.reports[1].sides, 32u);
    EXPECT_EQ(recorder.reports[1].change, QSizeF(7, 0));
}

TEST(ResizeView, TheMiddleAndUnallowedBandsLetPressesThrough)
{
    Host<VXResizeView> host({200, 100});
    host.view->setAllowedSides(40);
    ResizeRecorder recorder;
    host.view->setDelegate(&recorder);
    // A null result means the view does not claim the press, leaving it to whatever lies below.
    EXPECT_EQ(host.view->hitTest(onScreen(*host.view, 100, 95)), nullptr) << "top band not live";
    EXPECT_EQ(host.view->hitTest(onScreen(*host.view, 100, 50)), nullptr);
    EXPECT_EQ(host.view->hitTest(onScreen(*host.view, 5, 50)), host.view);
    // Driven by its owner, as a remote-controlled frame is.
    platform::appkit::Event press;
    press.locationInView = onScreen(*host.view, 5, 95);
    // Calling the handler directly skips hitTest(), so mouseDown() itself has to apply the allowed
    // sides.
    host.view->mouseDown(press);
    EXPECT_EQ(recorder.reports.back().sides, 8u) << "a press near the top takes no vertical side";
    host.view->setAllowedSides(63);
    press.locationInView = onScreen(*host.view, 10, 10);
    // The sides are found over a slightly deeper band than the one hitTest() claims: at 10 points
    // an ordinary press would pass through, yet here it still yields 8 + 4 = 12.
    host.view->mouseDown(press);
    EXPECT_EQ(recorder.reports.back().sides, 12u) << "10 points in from the left and the bottom";
}

TEST(ResizeView, HoverShowsTheArrowAlongTheSideUnderThePointer)
{
    Host<VXResizeView> host({200, 100});
    VXResizeView &view = *host.view;
    platform::appkit::Event move;
    move.locationInView = onScreen(view, 195, 5);
    view.mouseMoved(move);
    ASSERT_TRUE(view.currentCursor()) << "a side under the pointer shows its arrow before any press";
    EXPECT_DOUBLE_EQ(view.lastCursorAngle(), 135);
    EXPECT_TRUE(sameImage(*view.currentCursor(), VXResizeView::cursorForAngle(135)));
    // The view's cursor is put on the window that holds it, which is why the window is asked here
    // and again after the pop.
    EXPECT_EQ(host.window.cursor().pixmap().toImage(), view.currentCursor()->pixmap().toImage());

    // Along one side the cursor built once is reused.
    move.locationInView = onScreen(view, 195, 40);
    view.mouseMoved(move);
    // The key identifies the pixmap's data, so an equal key later proves that the picture was
    // reused and not drawn again to look the same.
    const qint64 built = view.currentCursor()->pixmap().cacheKey();
    move.locationInView = onScreen(view, 195, 60);
    view.mouseMoved(move);
    EXPECT_EQ(view.currentCursor()->pixmap().cacheKey(), built);

    // The second argument is added to the side's own angle: 180 for the left plus 30 is 210.
    view.updateCursorForLocation({5, 50}, 30);
    EXPECT_DOUBLE_EQ(view.lastCursorAngle(), 210) << "the left side of a view turned by 30 degrees";

    move.locationInView = onScreen(view, 100, 50);
    view.mouseMoved(move);
    EXPECT_FALSE(view.currentCursor());
    EXPECT_EQ(host.window.cursor().shape(), Qt::ArrowCursor) << "the cursor is popped again";

    // After a press on the left side, hovering over a side the frame does not allow shows nothing.
    view.setAllowedSides(40);
    view.updateForLocation({5, 50});
    // Close to the top, which the mask 40 leaves out. The left side remembered from the press must
    // not supply an arrow here.
    move.locationInView = onScreen(view, 100, 95);
    view.mouseMoved(move);
    EXPECT_FALSE(view.currentCursor());
}

TEST(RotationView, RadiusAndTheLiveBand)
{
    VXRotationView view;
    view.resize(100, 100);
    EXPECT_DOUBLE_EQ(view.radius(), 45);
    EXPECT_TRUE(view.ringContains({100, 50})) << "50 from the centre";
    EXPECT_FALSE(view.ringContains({80, 50})) << "30 from the centre";
    view.setRadiusReduction(20);
    // The expected value matches 20 percent off the radius: 45 * 0.8 = 36.
    EXPECT_DOUBLE_EQ(view.radius(), 36);
}

// Gives a point in a 200 by 200 view, whose centre is (100, 100). Degrees run counterclockwise
// from the right, with y up.
QPointF onRing(double radius, double degrees)
{
    const double a = degrees * M_PI / 180;
    return {100 + radius * std::cos(a), 100 + radius * std::sin(a)};
}

TEST(RotationView, DragsReportTheAngleSincePressUnwrapped)
{
    Host<VXRotationView> host({200, 200});
    RotationRecorder recorder(false);
    host.view->setDelegate(&recorder);
    const double r = host.view->radius();
    struct Case {
        double from, to, rotation;
    } cases[] = {{10, 40, 30}, {170, -170, -340}};
    for (const Case &c : cases) {
        const QPointF a = onRing(r, c.from);
        const QPointF b = onRing(r, c.to);
        QTest::mousePress(host.view, Qt::LeftButton, {}, onScreen(*host.view, std::round(a.x()), std::round(a.y())));
        QTest::mouseMove(host.view, onScreen(*host.view, std::round(b.x()), std::round(b.y())));
        QTest::mouseRelease(host.view, Qt::LeftButton, {}, onScreen(*host.view, std::round(b.x()), std::round(b.y())));
        // Rounding the points to whole pixels shifts both angles a little, which the tolerance of
        // 1.5 degrees takes up.
        EXPECT_NEAR(recorder.lastRotation, c.rotation, 1.5) << c.from << " to " << c.to;
        EXPECT_TRUE(recorder.calls.last().endsWith(QLatin1String(" 0"))) << "the release ends the gesture";
    }
}

TEST(RotationView, ADragThroughTheExactCentreKeepsTheAngle)
{
    Host<VXRotationView> host({200, 200});
    RotationRecorder recorder(false);
    host.view->setDelegate(&recorder);
    QTest::mousePress(host.view, Qt::LeftButton, {}, onScreen(*host.view, 190, 130));
    QTest::mouseMove(host.view, onScreen(*host.view, 150, 115));
    // Read after a move off the centre, so it holds a reported angle and not the recorder's
    // initial 0.
    const double before = recorder.lastRotation;
    // At the centre the offset is (0, 0) and has no direction. The view must keep the last angle
    // there, as dividing by a zero length would give NaN.
    QTest::mouseMove(host.view, onScreen(*host.view, 100, 100));
    QTest::mouseRelease(host.view, Qt::LeftButton, {}, onScreen(*host.view, 100, 100));
    EXPECT_FALSE(std::isnan(recorder.lastRotation));
    EXPECT_DOUBLE_EQ(recorder.lastRotation, before);
}

TEST(RotationView, RescaleArrowsOnlyForADelegateThatTakesTheScale)
{
    for (bool rescales : {true, false}) {
        Host<VXRotationView> host({200, 200});
        RotationRecorder recorder(rescales);
        host.view->setDelegate(&recorder);
        const double r = host.view->radius();
        // A press on the ring 3 points along it from the arrow at 90 degrees, then outwards.
        const QPointF start = onRing(r, 90 - 3 / r * 180 / M_PI);
        QTest::mousePress(host.view, Qt::LeftButton, {}, onScreen(*host.view, std::round(start.x()), std::round(start.y())));
        // Twice the radius from the centre means a scale of about 2. Whole pixels can bring it
        // slightly below, so texts starting with 1.9 are accepted too.
        const QPointF far = onRing(2 * r, 90);
        QTest::mouseMove(host.view, onScreen(*host.view, far.x(), far.y()));
        QTest::mouseRelease(host.view, Qt::LeftButton, {}, onScreen(*host.view, far.x(), far.y()));
        if (rescales) {
            // The move and the release report a rotation followed by a scale, 2 * 2 = 4 calls.
            // Without the scale the same gesture leaves 2.
            ASSERT_EQ(recorder.calls.size(), 4);
            EXPECT_TRUE(recorder.calls[0].startsWith(QLatin1String("rotate")));
            EXPECT_TRUE(recorder.calls[1].startsWith(QLatin1String("scale 1.9")) || recorder.calls[1].startsWith(QLatin1String("scale 2.0")));
            EXPECT_TRUE(recorder.calls[3].startsWith(QLatin1String("scale")));
        } else {
            EXPECT_EQ(recorder.calls.filter(QLatin1String("scale")).size(), 0);
            EXPECT_EQ(recorder.calls.size(), 2);
        }
        // The inner head of the arrow at 0 degrees is drawn white only for such a delegate; the
        // cursor near it is the four-way arrow only then.
        const QImage drawn = host.view->grab().toImage();
        const QColor arrow = drawn.pixelColor(onScreen(*host.view, 100 + r - 9, 100));
        // Compared with the flag itself, so a white pixel also fails the test when the delegate
        // takes no scale.
        EXPECT_EQ(arrow == QColor(Qt::white), rescales);
        const auto cursor = host.view->cursorForLocation(onRing(r, 2));
        ASSERT_TRUE(cursor);
        // The glyph is turned to the ring's tangent: the point at 2 degrees gives 2 + 90 = 92.
        const QCursor expected = VXGlyphCursor::cursor(
            rescales ? VXRotationView::rescaleGlyph() : VXRotationView::rotateGlyph(), 92);
        EXPECT_TRUE(sameImage(*cursor, expected));
    }
}

}  // namespace
