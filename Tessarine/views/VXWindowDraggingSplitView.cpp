#include "VXWindowDraggingSplitView.h"

#include "Tessarine/foundation/WindowMove.h"

namespace Tessarine {

VXWindowDraggingSplitView::VXWindowDraggingSplitView(QWidget *parent) : SplitView(parent) {}

void VXWindowDraggingSplitView::mouseDown(const platform::appkit::Event &event)
{
    for (int i = 0; i + 1 < arrangedSubviews().size(); ++i) {
        if (dividerRect(i).contains(event.locationInView)) {
            SplitView::mouseDown(event);
            return;
        }
    }
    SplitView::mouseDown(event);
    if (event.button == Qt::LeftButton)
        WindowMove::begin(this);
}

}  // namespace Tessarine
