#pragma once

namespace Tessarine {

class VXListRowView;
class VXListViewController;

// Reports of changes to the list's rows. Insertions give the logical position; removals and
// moves give stack positions (counted from the top), as the list's users expect.
class VXListViewControllerEditableDelegate {
public:
    virtual ~VXListViewControllerEditableDelegate() = default;
    virtual void listDidInsertRow(VXListViewController *list, VXListRowView *row, int index) = 0;
    virtual void listDidRemoveRow(VXListViewController *list, VXListRowView *row, int index) = 0;
    virtual void listDidMoveRow(VXListViewController *list, VXListRowView *row, int from, int to) = 0;
    virtual void listDidMark(VXListViewController *list, bool marked, VXListRowView *row) = 0;
};

}  // namespace Tessarine
