#include "library/effects/VX3DView.h"
#include "library/views/VX3DLayer.h"
#include "platform/animation/Transaction.h"
#include "platform/animation/Transform3D.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

using platform::animation::Transform3D;
using platform::appkit::Event;
using platform::appkit::View;

namespace {

// A subview that notes what reaches it, entering and leaving by its own tracking area.
class ProbeView : public View {
public:
    explicit ProbeView(QWidget *parent = nullptr) : View(parent) {}

    struct Seen {
        Event::Type type;
        QPointF location;
    };
    std::vector<Seen> seen;

    int count(Event::Type type) const
    {
        return int(std::count_if(seen.begin(), seen.end(), [type](const Seen &s) { return s.type == type; }));
    }
    std::optional<QPointF> last(Event::Type type) const
    {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->type == type)
                return it->location;
        return std::nullopt;
    }

    void updateTrackingAreas() override
    {
        View::updateTrackingAreas();
        removeTrackingArea("probe");
        platform::appkit::TrackingArea area;
        area.rect = bounds();
        area.options = platform::appkit::TrackingArea::Options(platform::appkit::TrackingArea::MouseEnteredAndExited)
            | platform::appkit::TrackingArea::ActiveAlways;
        area.name = "probe";
        addTrackingArea(area);
    }

protected:
    void drawRect(QPainter &painter, const QRectF &) override { painter.fillRect(bounds(), colour); }
    void mouseDown(const Event &event) override { seen.push_back({event.type, event.locationInView}); }
    void mouseUp(const Event &event) override { seen.push_back({event.type, event.locationInView}); }
    void mouseMoved(const Event &event) override { seen.push_back({event.type, event.locationInView}); }
    void mouseEntered(const Event &event) override { seen.push_back({event.type, event.locationInView}); }
    void mouseExited(const Event &event) override { seen.push_back({event.type, event.locationInView}); }

public:
    QColor colour = Qt::darkCyan;
};

// Two 140 x 180 subviews turned 40 degrees about their vertical centre lines, each with its
// outer edge towards the viewer, under the view's perspective (eye 400 in front, depth factor
// 2 across 400). The outer edges grow: a point just above a subview's flat frame near its
// outer edge lies on it; its inner edges shrink: a point just inside the flat frame there lies
// on nothing.
class VX3DViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        VX3DView::registerClassOnce();
        platform::appkit::InterfaceLoader::registerClass<ProbeView>("ProbeView");
    }

    void SetUp() override
    {
        announced = platform::foundation::NotificationCenter::defaultCenter().addObserver(
            "3DViewActive", nullptr, [this](const platform::foundation::Notification &) { ++announcements; });
        platform::appkit::InterfaceLoader loader;
        root.reset(loader.loadFile(testsupport::testDataPath("VX3DViewFixture.ui")));
        ASSERT_TRUE(root);
        perspective = root->findChild<VX3DView *>("perspective");
        left = root->findChild<ProbeView *>("left");
        right = root->findChild<ProbeView *>("right");
        ASSERT_TRUE(perspective && left && right);
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
        // Turned at once, not animated there.
        platform::animation::Transaction::begin();
        platform::animation::Transaction::setDisableActions(true);
        for (auto [probe, degrees] : {std::pair{left, 40.0}, std::pair{right, -40.0}}) {
            probe->layer().setAnchorPoint({0.5, 0.5});
            // Moved away and back: the layer is placed again about its new anchor.
            probe->move(probe->pos() + QPoint(1, 0));
            probe->move(probe->pos() - QPoint(1, 0));
            probe->layer().setTransform(Transform3D::rotation(degrees / 180 * 3.141592653589793, 0, 1, 0));
        }
        platform::animation::Transaction::commit();
        right->colour = Qt::darkMagenta;
    }

    void TearDown() override { platform::foundation::NotificationCenter::defaultCenter().removeObserver(announced); }

    std::unique_ptr<QWidget> root;
    VX3DView *perspective = nullptr;
    ProbeView *left = nullptr;
    ProbeView *right = nullptr;
    platform::foundation::ObserverToken announced;
    int announcements = 0;
};

}  // namespace

TEST_F(VX3DViewTest, LoadedFromAnInterfaceFileItHoldsItsSubviewsInItsPerspectiveLayer)
{
    EXPECT_EQ(perspective->depthFactor(), 2.0);
    ASSERT_TRUE(perspective->layer3D());
    EXPECT_EQ(left->layer().superlayer(), perspective->layer3D().get());
    EXPECT_EQ(right->layer().superlayer(), perspective->layer3D().get());
    EXPECT_EQ(announcements, 1);
}

// Clicks find the subview through the turned layers, not the flat frames, and arrive in the
// subview's own coordinates.
TEST_F(VX3DViewTest, ClicksReachTheTiltedSubviewUnderThePointer)
{
    QTest::mouseClick(perspective, Qt::LeftButton, {}, QPoint(45, 55));
    ASSERT_EQ(left->count(Event::Type::MouseDown), 1);
    EXPECT_EQ(left->count(Event::Type::MouseUp), 1);
    // By hand: u = -64.03 from the centre, w = 0.897, so (5.97, 4.8) in the subview.
    EXPECT_NEAR(left->last(Event::Type::MouseDown)->x(), 5.97, 0.6);
    EXPECT_NEAR(left->last(Event::Type::MouseDown)->y(), 4.8, 0.6);
    EXPECT_EQ(perspective->forwardView(), left);

    QTest::mouseClick(perspective, Qt::LeftButton, {}, QPoint(355, 55));
    EXPECT_EQ(right->count(Event::Type::MouseDown), 1);
    EXPECT_EQ(left->count(Event::Type::MouseDown), 1);

    // Inside the flat frames, beyond the shrunken inner edges (167 and 233): nobody.
    for (QPoint gap : {QPoint(175, 150), QPoint(225, 150)}) {
        QTest::mouseClick(perspective, Qt::LeftButton, {}, gap);
        EXPECT_EQ(perspective->forwardView(), nullptr);
    }
    EXPECT_EQ(left->count(Event::Type::MouseDown), 1);
    EXPECT_EQ(right->count(Event::Type::MouseDown), 1);
    EXPECT_EQ(perspective->hitTest(QPointF(500, 10)), nullptr);
}

TEST_F(VX3DViewTest, HoversEnterMoveAndLeaveTheRightSubview)
{
    QTest::mouseMove(perspective, QPoint(45, 55));
    EXPECT_EQ(left->count(Event::Type::MouseEntered), 1);
    QTest::mouseMove(perspective, QPoint(60, 80));
    EXPECT_GE(left->count(Event::Type::MouseMoved), 2);
    EXPECT_EQ(right->count(Event::Type::MouseEntered), 0);

    QTest::mouseMove(perspective, QPoint(355, 55));
    EXPECT_EQ(left->count(Event::Type::MouseExited), 1);
    EXPECT_EQ(right->count(Event::Type::MouseEntered), 1);
    // Mirror image of the left one's point: (140 - 5.97, 4.8) in the right subview.
    EXPECT_NEAR(right->last(Event::Type::MouseEntered)->x(), 134.03, 0.6);

    QTest::mouseMove(perspective, QPoint(200, 150));
    EXPECT_EQ(right->count(Event::Type::MouseExited), 1);
    EXPECT_EQ(left->count(Event::Type::MouseEntered), 1);
}

// A subview added above or below another takes that place both among the subviews the hit test
// asks (the first hit wins) and among the perspective layer's sublayers.
TEST_F(VX3DViewTest, ASubviewAddedAboveOrBelowAnotherTakesThatPlace)
{
    const auto sublayerIndex = [this](const View *view) {
        const auto &sublayers = perspective->layer3D()->sublayers();
        for (std::size_t index = 0; index < sublayers.size(); ++index)
            if (sublayers[index].get() == &view->layer())
                return int(index);
        return -1;
    };
    auto *below = new ProbeView;
    below->setGeometry(40, 60, 140, 180);
    perspective->addSubview(below, VX3DView::Ordering::Below, left);
    EXPECT_EQ(sublayerIndex(below), sublayerIndex(left) - 1);
    EXPECT_LT(perspective->children().indexOf(below), perspective->children().indexOf(left));

    auto *above = new ProbeView;
    above->setGeometry(40, 60, 140, 180);
    perspective->addSubview(above, VX3DView::Ordering::Above, left);
    EXPECT_EQ(sublayerIndex(above), sublayerIndex(left) + 1);
    EXPECT_EQ(perspective->children().indexOf(above), perspective->children().indexOf(left) + 1);
    EXPECT_LT(perspective->children().indexOf(above), perspective->children().indexOf(right));
}

// A turned subview follows the view's size by its layer's autoresizing mask as if it were flat:
// its frame keeps its margins and its turn stays.
TEST_F(VX3DViewTest, TurnedSubviewsResizeWithTheViewByTheirFlatFrames)
{
    using platform::animation::AutoresizingMask;
    left->layer().setAutoresizingMask(AutoresizingMask::WidthSizable | AutoresizingMask::MaxYMargin);
    right->layer().setAutoresizingMask(AutoresizingMask::MinXMargin | AutoresizingMask::HeightSizable);
    const QRect leftBefore = left->geometry();
    const QRect rightBefore = right->geometry();
    const Transform3D leftTurn = left->layer().transform();
    perspective->resize(perspective->size() + QSize(100, 40));
    EXPECT_EQ(left->geometry(), QRect(leftBefore.topLeft(), leftBefore.size() + QSize(100, 0)));
    EXPECT_EQ(right->geometry(), QRect(rightBefore.topLeft() + QPoint(100, 0), rightBefore.size() + QSize(0, 40)));
    EXPECT_EQ(left->layer().transform(), leftTurn);
    // The layer stands where the flat frame says, its centre on the frame's centre.
    EXPECT_EQ(left->layer().bounds().size(), QSizeF(left->size()));
    EXPECT_EQ(left->layer().position(), QRectF(left->geometry()).center());
    EXPECT_EQ(right->layer().position(), QRectF(right->geometry()).center());

    // And clicks still find the turned subviews where they are drawn now.
    QTest::mouseClick(perspective, Qt::LeftButton, {}, QPoint(45, 55));
    EXPECT_EQ(left->count(Event::Type::MouseDown), 1);
}

// With QUORVANTA_SCREENSHOTS naming a folder: the view with its two turned subviews, in a
// light and in a dark palette, for people to look at.
TEST_F(VX3DViewTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("QUORVANTA_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANTA_SCREENSHOTS to a folder to write the pictures";
    QDir().mkpath(folder);
    for (auto [name, dark] : {std::pair{"light", false}, std::pair{"dark", true}}) {
        left->colour = dark ? QColor(70, 110, 160) : QColor(120, 170, 230);
        right->colour = dark ? QColor(150, 80, 120) : QColor(230, 150, 190);
        platform::animation::Transaction::begin();
        platform::animation::Transaction::setDisableActions(true);
        perspective->layer().setBackgroundColor(dark ? QColor(40, 40, 44) : QColor(236, 236, 236));
        platform::animation::Transaction::commit();
        left->setNeedsDisplay();
        right->setNeedsDisplay();
        perspective->setNeedsDisplay();
        EXPECT_TRUE(root->grab().save(QDir(folder).filePath(QString("perspective-view-%1.png").arg(name))));
    }
}
