#pragma once

namespace Tessarine {

class VXListRowView;
class VXListViewController;

// The row list's reporting partner for selection; further interfaces are looked for on the same
// object (VXListViewControllerEditableDelegate, VXListViewControllerRowDelegate).
class VXListViewControllerDelegate {
public:
    virtual ~VXListViewControllerDelegate() = default;
    virtual bool listCanSelectRow(VXListViewController *list, VXListRowView *row) = 0;
    virtual void listDidSelectRow(VXListViewController *list, VXListRowView *row) = 0;
    virtual void listDidDeselectRow(VXListViewController *list, VXListRowView *row) = 0;
};

}  // namespace Tessarine
