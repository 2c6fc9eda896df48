#pragma once

namespace Tessarine {

class VXListRowView;
class VXListViewController;

// Reports of rows that finished opening or closing.
class VXListViewControllerRowDelegate {
public:
    virtual ~VXListViewControllerRowDelegate() = default;
    virtual void listDidOpenRow(VXListViewController *list, VXListRowView *row) = 0;
    virtual void listDidCloseRow(VXListViewController *list, VXListRowView *row) = 0;
};

}  // namespace Tessarine
