#pragma once

#include <QSizeF>

class VXResizeView;

// Told of a resize frame's drags: the sides being dragged (bits of VXResizeView::Side) and the
// size change since the last report, to be applied in full on those sides; state 0 at the press,
// 1 for each drag step, 2 at the release (both with a zero change).
class VXResizeViewDelegate {
public:
    virtual ~VXResizeViewDelegate() = default;
    virtual void resizeViewDidResize(VXResizeView *view, unsigned sides, const QSizeF &change, int state) = 0;
};
