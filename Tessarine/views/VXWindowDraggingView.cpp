#include "VXWindowDraggingView.h"

#include "Tessarine/foundation/WindowMove.h"

namespace Tessarine {

VXWindowDraggingView::VXWindowDraggingView(QWidget *parent) : View(parent) {}

void VXWindowDraggingView::mouseDown(const platform::appkit::Event &event)
{
    if (event.button == Qt::LeftButton && mouseDownCanMoveWindow())
        WindowMove::begin(this);
    else
        View::mouseDown(event);
}

}  // namespace Tessarine
