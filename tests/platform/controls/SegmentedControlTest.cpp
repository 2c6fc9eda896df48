#include "ControlsFixture.h"

#include "platform/controls/SegmentedControl.h"

#include <QTest>

using namespace platform::controls;

using SegmentedControlTest = ControlsFixture;

namespace {
void clickSegment(SegmentedControl *control, int segment)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rectForSegment(segment).center().toPoint());
}
}

TEST_F(SegmentedControlTest, SelectingOneDeselectsTheOthers)
{
    auto *alignment = outlet<SegmentedControl>("alignmentSegments");
    ASSERT_EQ(alignment->segmentCount(), 3);
    EXPECT_EQ(alignment->selectedSegment(), 0);
    clickSegment(alignment, 2);
    EXPECT_EQ(alignment->selectedSegment(), 2);
    EXPECT_FALSE(alignment->isSelectedForSegment(0));
    clickSegment(alignment, 2);
    EXPECT_TRUE(alignment->isSelectedForSegment(2)) << "a second click keeps it selected";
    EXPECT_EQ(values("alignmentChosen:"), QList<QVariant>({2, 2}));

    alignment->setEnabled(false, 1);
    clickSegment(alignment, 1);
    EXPECT_EQ(alignment->selectedSegment(), 2) << "a disabled segment does not take a click";
    EXPECT_EQ(sent("alignmentChosen:"), 2);
}

TEST_F(SegmentedControlTest, SelectingAnyTogglesEachSegment)
{
    auto *style = outlet<SegmentedControl>("styleSegments");
    EXPECT_EQ(style->selectedSegment(), -1);
    clickSegment(style, 0);
    clickSegment(style, 2);
    EXPECT_TRUE(style->isSelectedForSegment(0));
    EXPECT_TRUE(style->isSelectedForSegment(2));
    EXPECT_EQ(style->selectedSegment(), 2) << "the value names the segment selected last";
    clickSegment(style, 2);
    EXPECT_FALSE(style->isSelectedForSegment(2));
    EXPECT_EQ(style->selectedSegment(), 0);
    EXPECT_EQ(sent("styleChosen:"), 3);
}

TEST_F(SegmentedControlTest, MomentarySegmentsAreSelectedOnlyWhileTheActionIsSent)
{
    SegmentedControl control;
    control.setTrackingMode(SegmentedControl::TrackingMode::Momentary);
    control.setLabels({"Back", "Forward"});
    control.resize(control.sizeHint());
    int seen = -2;
    control.setCommandHandler(QStringLiteral("navigate:"), [&](QObject *) { seen = control.selectedSegment(); });
    control.setAction(QStringLiteral("navigate:"));
    control.setTarget(&control);
    clickSegment(&control, 1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(control.selectedSegment(), -1);
}

TEST_F(SegmentedControlTest, FixedWidthsStayAndTheRestShareTheRoom)
{
    SegmentedControl control;
    control.setLabels({"A", "B", "C"});
    control.setWidth(50, 0);
    control.resize(300, 24);
    EXPECT_DOUBLE_EQ(control.rectForSegment(0).width(), 50);
    EXPECT_GT(control.rectForSegment(1).width(), 100) << "the spare room goes to the segments sized to content";
    EXPECT_DOUBLE_EQ(control.rectForSegment(2).right(), 300);
    EXPECT_EQ(control.segmentAtPoint(QPointF(25, 10)), 0);
    EXPECT_EQ(control.segmentAtPoint(QPointF(400, 10)), -1);
    control.setSegmentCount(2);
    EXPECT_EQ(control.labels(), QStringList({"A", "B"}));
}
