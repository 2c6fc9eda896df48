#pragma once

#include <QSizeF>

class VXResizeView;

// Told of a resize frame's drags: the sides being dragged (bits of VXResizeView::Side) and the
// size change since the last report, to be applied in full on those sides, with the drag's phase
// (the press and the release come with a zero change).
class VXResizeViewDelegate {
public:
    enum class Phase { Pressed, Dragged, Released };

    virtual ~VXResizeViewDelegate() = default;
    virtual void resizeViewDidResize(VXResizeView *view, unsigned sides, const QSizeF &change, Phase phase) = 0;
};
