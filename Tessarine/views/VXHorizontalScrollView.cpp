#include "Tessarine/views/VXHorizontalScrollView.h"

namespace Tessarine {

void VXHorizontalScrollView::scrollWheel(const platform::appkit::Event &event)
{
    if (event.hasPreciseScrollingDeltas) {
        ScrollView::scrollWheel(event);
        return;
    }
    platform::appkit::Event sideways = event;
    sideways.deltaX = event.deltaY;
    sideways.deltaY = 0;
    ScrollView::scrollWheel(sideways);
}

}  // namespace Tessarine
