#include "support/ClockSteps.h"

#include "Tessarine/views/VXColorDragView.h"
#include "Tessarine/views/VXListRowView.h"

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::foundation::ManualClock;
using Tessarine::VXColorDragView;
using Tessarine::VXListRowView;

namespace {

// Hears what a row reports when no list owns it.
struct OpenRecorder : QObject, Tessarine::VXListRowViewDelegate {
    QList<bool> opened;
    void removeRow(VXListRowView *) override {}
    void toggleMarkWithRow(VXListRowView *) override {}
    void rowDrag(VXListRowView *, VXColorDragView *, int) override {}
    void rowWasClicked(VXListRowView *) override {}
    void rowDidOpen(VXListRowView *, bool visible) override { opened << visible; }
};

}  // namespace

TEST(RowOpenStateTest, SelectionOpensAndClosesOnlyRowsThatAutoCloseWithContent)
{
    ManualClock clock(10);
    Clock::setCurrent(&clock);
    struct Case {
        bool autoCloses;
        bool withContent;
        QList<bool> selections;
        QList<bool> reports;
        bool contentShownAtEnd;
    };
    const Case cases[] = {
        {true, true, {true, true, false}, {true, true, false}, false},  // the same value again still reports
        {false, true, {true, false}, {}, true},                         // content always shown, no reports
        {true, false, {true}, {}, false},                               // nothing to open
    };
    for (const Case &c : cases) {
        VXListRowView row;
        row.setHeaderNibName({});
        OpenRecorder recorder;
        row.setDelegate(&recorder);
        int callbacks = 0;
        row.setSelectionDidChange([&](VXListRowView *) { ++callbacks; });
        row.setAutoCloses(c.autoCloses);
        if (c.withContent)
            row.setContentView(new QWidget);
        for (bool selected : c.selections) {
            row.setSelected(selected);
            testsupport::advanceInSteps(clock, 0.5);
        }
        EXPECT_EQ(recorder.opened, c.reports);
        EXPECT_EQ(callbacks, c.selections.size());
        if (c.withContent) {
            EXPECT_EQ(!row.contentView()->isHidden(), c.contentShownAtEnd);
        }
    }
    Clock::setCurrent(nullptr);
}

TEST(RowOpenStateTest, CornerControlsHideOnlyWhenNothingHoldsThem)
{
    VXListRowView row;
    row.setHeaderNibName({});
    // The pointer counts as over the row until the first look says otherwise.
    EXPECT_TRUE(row.isMouseHovered());
    EXPECT_FALSE(row.optionsStackView()->isHidden());
    row.updateTrackingAreas();  // no window: the pointer is not over it
    EXPECT_FALSE(row.isMouseHovered());
    EXPECT_TRUE(row.optionsStackView()->isHidden());
    EXPECT_EQ(row.trackingAreas().size(), 1u);

    // A grip drag keeps them while the pointer leaves.
    row.drag(row.dragView(), static_cast<int>(VXColorDragView::Phase::began));
    row.updateTrackingAreas();
    EXPECT_FALSE(row.optionsStackView()->isHidden());
    row.drag(row.dragView(), static_cast<int>(VXColorDragView::Phase::ended));
    row.updateTrackingAreas();
    EXPECT_TRUE(row.optionsStackView()->isHidden());

    // Without autohide they always show, and no area is tracked.
    row.setOptionsRaw(VXListRowView::canRemove | VXListRowView::canDrag);
    row.updateTrackingAreas();
    EXPECT_FALSE(row.optionsStackView()->isHidden());
    EXPECT_TRUE(row.trackingAreas().empty());
}
