#include "VXWindowDraggingTableView.h"

#include "Tessarine/foundation/WindowMove.h"

namespace Tessarine {

VXWindowDraggingTableView::VXWindowDraggingTableView(QWidget *parent) : TableView(parent) {}

void VXWindowDraggingTableView::mouseDown(const platform::appkit::Event &event)
{
    TableView::mouseDown(event);
    if (event.button == Qt::LeftButton && rowAtPoint(event.locationInView) < 0)
        WindowMove::begin(this);
}

}  // namespace Tessarine
