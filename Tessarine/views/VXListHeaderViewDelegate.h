#pragma once

namespace Tessarine {

class VXListHeaderView;

// Hears a row header's mark button and its click reports (the row).
class VXListHeaderViewDelegate {
public:
    virtual ~VXListHeaderViewDelegate() = default;
    virtual void toggleMarkWithHeader(VXListHeaderView *header) = 0;
    virtual void headerClicked(VXListHeaderView *header) = 0;
};

}  // namespace Tessarine
