#pragma once

#include <QRectF>

namespace platform::controls {
class ScrollView;
}

namespace QVXExtension {

// Scrolls the least needed to show the frame (document coordinates): nothing when it is fully
// visible, or when it is larger than the visible part and covers it. A frame larger than the
// visible part is shown from its top left edge when asked, else from the side it is entered by.
void scrollShowingFrame(platform::controls::ScrollView &scrollView, const QRectF &frame, bool topLeftVisible,
                        bool useAnimator);

}  // namespace QVXExtension
