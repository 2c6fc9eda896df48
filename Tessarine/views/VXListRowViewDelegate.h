#pragma once

namespace Tessarine {

class VXColorDragView;
class VXListRowView;

// What a row passes on to its owner, the row list.
class VXListRowViewDelegate {
public:
    virtual ~VXListRowViewDelegate() = default;
    virtual void removeRow(VXListRowView *row) = 0;
    virtual void toggleMarkWithRow(VXListRowView *row) = 0;
    // phase: VXColorDragView::Phase as an integer.
    virtual void rowDrag(VXListRowView *row, VXColorDragView *grip, int phase) = 0;
    virtual void rowWasClicked(VXListRowView *row) = 0;
    // visible: whether the row's content shows now that its animation has ended.
    virtual void rowDidOpen(VXListRowView *row, bool visible) = 0;
};

}  // namespace Tessarine
