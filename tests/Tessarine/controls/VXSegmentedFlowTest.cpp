/*
 * Drives a segmented control through its public calls and synthetic mouse clicks, then checks the
 * frames of its segment layers and what its delegate heard. Most tests start from Flow, which
 * sizes the control, registers three titled segments, attaches a Recorder and lays the row out, so
 * geometry can be read at once. Expected positions are worked out from the view's width, while
 * click points are taken from the live frames, because hovering widens a segment and moves its
 * neighbours.
 */
#include "Tessarine/controls/VXSegmentedFlow.h"

#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QTest>

using Tessarine::VXSegmentedFlow;

namespace {

// Keeps the segment numbers in call order, so comparing with a one-element list also proves that
// the callback came exactly once. canDelete is the answer given for every segment.
class Recorder : public Tessarine::VXSegmentedFlowDelegate {
public:
    QList<int> selected, deleted;
    bool canDelete = true;
    void segmentedFlowDidSelectSegment(VXSegmentedFlow *, int segment) override { selected.append(segment); }
    bool segmentedFlowCanDeleteSegment(VXSegmentedFlow *, int) override { return canDelete; }
    void segmentedFlowDeleteSegment(VXSegmentedFlow *, int segment) override { deleted.append(segment); }
};

platform::appkit::Image icon(int side)
{
    QImage bitmap(side, side, QImage::Format_ARGB32);
    bitmap.fill(Qt::darkGreen);
    return platform::appkit::Image::fromBitmap(bitmap);
}

// Three titled segments in a 350 × 42 flow.
struct Flow {
    Flow()
    {
        flow.resize(350, 42);
        for (const char *title : {"Choose", "Edit", "Export"})
            flow.registerSegment(std::nullopt, QString::fromLatin1(title));
        flow.setDelegate(&recorder);
        flow.layoutSegments();
    }
    QRectF frame(int segment) const { return flow.segmentLayers()[std::size_t(segment)]->frame(); }
    VXSegmentedFlow flow;
    Recorder recorder;
};

}  // namespace

TEST(VXSegmentedFlowTest, RowLayoutOverlapsNeighboursAndWidensTheHovered)
{
    Flow row;
    // The row starts at -10 and neighbours overlap by 8, so three segments share 350 + 2 * 10 + 2
    // * 8 = 386 points, about 128.67 each. The first is centred at round(54.33) = 54 and is 129
    // wide, which puts its left edge at -10.5.
    const double each = (350 + 36) / 3.0;
    EXPECT_EQ(row.frame(0), QRectF(std::round(-10 + each / 2) - std::round(each) / 2, 0, std::round(each), 36));
    EXPECT_EQ(row.flow.segmentLayers()[0]->position().y(), 18);
    EXPECT_NEAR(row.flow.segmentLayers()[1]->position().x(), std::round(-10 + each - 8 + each / 2), 1e-9);

    row.flow.updateHover(row.frame(1).center());
    ASSERT_EQ(row.flow.hoverSegment(), 1);
    // Hovering adds 8 points, giving round(136.67) = 137. Half of that pushes the first segment 4
    // points left, from 54 to 50.
    EXPECT_EQ(row.frame(1).width(), std::round(each + 8));
    EXPECT_NEAR(row.flow.segmentLayers()[0]->position().x(), std::round(-14 + each / 2), 1e-9);
}

TEST(VXSegmentedFlowTest, DisabledSegmentsShrinkToTheirIconAndHideTheirTitle)
{
    VXSegmentedFlow flow;
    flow.resize(350, 42);
    for (int i = 0; i < 3; ++i)
        flow.registerSegment(icon(20), QStringLiteral("Step"));
    for (int i = 0; i < 3; ++i)
        flow.setEnabled(false, i);
    // There is no segment 7. The call must leave the three existing ones as they are.
    flow.setEnabled(false, 7);
    for (const auto &segment : flow.segmentLayers()) {
        EXPECT_EQ(segment->bounds().width(), 20 + 36);
        EXPECT_EQ(segment->titleLayer().opacity(), 0);
    }
}

TEST(VXSegmentedFlowTest, IconAndTitleAreCentredAsOneGroup)
{
    VXSegmentedFlow flow;
    flow.resize(350, 42);
    flow.registerSegment(icon(20), QStringLiteral("Both"));
    flow.registerSegment(std::nullopt, QStringLiteral("Title"));
    flow.registerSegment(icon(20), std::nullopt);
    flow.layoutSegments();
    const auto &both = *flow.segmentLayers()[0];
    const double titleWidth = both.titleLayer().bounds().width();
    const double width = both.bounds().width();
    // Icon, gap of 8 and title form one block centred in the segment. In a segment 129 wide with a
    // title 30 wide, the block is 58 wide and starts at 35.5, so the icon's centre is round(45.5)
    // = 46 and the title's is 46 + 10 + 8 + 15 = 79.
    EXPECT_EQ(both.iconLayer().position().x(), std::round(width / 2 - (20 + titleWidth + 8) / 2 + 10));
    EXPECT_EQ(both.titleLayer().position().x(),
              std::round(both.iconLayer().position().x() + 10 + 8 + titleWidth / 2));
    const auto &titleOnly = *flow.segmentLayers()[1];
    EXPECT_NEAR(titleOnly.titleLayer().position().x(), titleOnly.bounds().width() / 2, 1);
    const auto &iconOnly = *flow.segmentLayers()[2];
    EXPECT_EQ(iconOnly.iconLayer().position().x(), std::round(iconOnly.bounds().width() / 2));

    flow.segmentLayers()[0]->setContentsScale(2);
    // Grabbing paints the widget, so the contents read next are those in use after the change of
    // scale.
    flow.grab();
    const QImage picture = both.iconLayer().contents();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::darkGreen))
        << "a new scale keeps the icon's picture";
}

TEST(VXSegmentedFlowTest, DeleteButtonWinsWithinSixPointsAndTheOuterNinePointsSelectNothing)
{
    Flow row;
    row.flow.show();
    row.flow.updateHover(row.frame(1).center());
    ASSERT_EQ(row.flow.deleteSegment(), 1);
    ASSERT_TRUE(row.flow.deleteLayer().superlayer());
    const QPointF button = row.flow.deleteLayer().position();
    EXPECT_EQ(button, QPointF(row.flow.segmentLayers()[1]->position().x(), 36));
    // The offset (3, -4) is 5 points from the button's centre, inside its reach of six, and also
    // lies over segment 1. The empty selection below shows that the button is asked before the
    // segment.
    QTest::mouseClick(&row.flow, Qt::LeftButton, Qt::NoModifier, (button + QPointF(3, -4)).toPoint());
    EXPECT_EQ(row.recorder.deleted, QList<int>{1});
    EXPECT_TRUE(row.recorder.selected.isEmpty());

    const QRectF second = row.frame(1);
    // Four points in from the left edge is within the outer nine. A y of 10 keeps the click far
    // from the delete button, which is centred at y 36.
    QTest::mouseClick(&row.flow, Qt::LeftButton, Qt::NoModifier, QPoint(int(second.left() + 4), 10));
    EXPECT_TRUE(row.recorder.selected.isEmpty()) << "the overlap belongs to no segment";
    QTest::mouseClick(&row.flow, Qt::LeftButton, Qt::NoModifier, QPoint(int(second.center().x()), 10));
    EXPECT_EQ(row.recorder.selected, QList<int>{1});
}

TEST(VXSegmentedFlowTest, ActiveSegmentsTakeNoHoverNorClicksButMayShowTheDeleteButton)
{
    Flow row;
    row.flow.setActiveSegment(0);
    EXPECT_TRUE(row.flow.segmentLayers()[0]->active());
    row.flow.updateHover(row.frame(0).center());
    EXPECT_FALSE(row.flow.hoverSegment());
    // Being active rules out hover and selection, but not deletion: the delete button still goes
    // to segment 0.
    EXPECT_EQ(row.flow.deleteSegment(), 0);
    QTest::mouseClick(&row.flow, Qt::LeftButton, Qt::NoModifier, QPoint(int(row.frame(0).center().x()), 10));
    EXPECT_TRUE(row.recorder.selected.isEmpty());
    row.flow.setActiveSegment(2);
    EXPECT_FALSE(row.flow.segmentLayers()[0]->active());
    EXPECT_TRUE(row.flow.segmentLayers()[2]->active());
    row.recorder.canDelete = false;
    // The point comes to (175, 71), below the 42 point high view, so no segment lies under it and
    // the delete layer must be out of the layer tree.
    row.flow.updateHover(QPointF(175, 41) + QPointF(0, 30));
    EXPECT_FALSE(row.flow.deleteSegment());
    EXPECT_FALSE(row.flow.deleteLayer().superlayer());
}

TEST(VXSegmentedFlowTest, ActiveBeforeSegmentsExistMarksNothingAndSizeChangesAreLogged)
{
    VXSegmentedFlow flow;
    flow.setActiveSegment(1);
    flow.registerSegment(std::nullopt, QStringLiteral("A"));
    flow.registerSegment(std::nullopt, QStringLiteral("B"));
    // An active number set while there are no segments is not kept for those registered later.
    EXPECT_FALSE(flow.segmentLayers()[1]->active());
    EXPECT_EQ(flow.intrinsicContentSize(), QSizeF(350, 42));
    flow.show();
    platform::foundation::LogCapture log;
    flow.resize(300, 42);
    EXPECT_TRUE(log.contains(QStringLiteral("VXSegmentedFlow changed Bounds")));
}
