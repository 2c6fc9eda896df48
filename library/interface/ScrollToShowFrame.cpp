#include "library/interface/ScrollToShowFrame.h"

#include "platform/controls/Animator.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ScrollView.h"

namespace QVXExtension {

namespace {

// One axis: the visible range starts at `start` and is `length` long, the frame at `frameStart`
// and `frameLength` long. Unchanged when the frame is fully visible, or when it is longer and
// covers the visible range.
bool keepsStart(double start, double length, double frameStart, double frameLength)
{
    const double end = start + length;
    const double frameEnd = frameStart + frameLength;
    if (frameLength <= length)
        return frameStart >= start && frameEnd <= end;
    return start >= frameStart && end <= frameEnd;
}

// Down the screen: a longer frame shows its top when asked or when its top lies below the
// visible top, else its bottom; a frame that fits is entered from the side it lies on.
double verticalStart(double start, double length, double frameStart, double frameLength, bool topVisible)
{
    if (keepsStart(start, length, frameStart, frameLength))
        return start;
    const double bottomAligned = frameStart + frameLength - length;
    if (frameLength <= length)
        return frameStart < start ? frameStart : bottomAligned;
    return (topVisible || frameStart > start) ? frameStart : bottomAligned;
}

// Across: the frame's left edge is shown when it lies left of the visible part, or right of it
// for a wider frame or when asked; else its right edge.
double horizontalStart(double start, double length, double frameStart, double frameLength, bool leftVisible)
{
    if (keepsStart(start, length, frameStart, frameLength))
        return start;
    const bool wider = frameLength > length;
    if ((wider || leftVisible) && frameStart > start)
        return frameStart;
    if (!wider && frameStart < start)
        return frameStart;
    return frameStart + frameLength - length;
}

}  // namespace

void scrollShowingFrame(platform::controls::ScrollView &scrollView, const QRectF &frame, bool topLeftVisible,
                        bool useAnimator)
{
    platform::controls::ClipView *clip = scrollView.contentView();
    const QPointF origin = clip->boundsOrigin();
    const QSizeF size = clip->size();
    const QPointF target(horizontalStart(origin.x(), size.width(), frame.x(), frame.width(), topLeftVisible),
                         verticalStart(origin.y(), size.height(), frame.y(), frame.height(), topLeftVisible));
    if (target == origin)
        return;
    if (useAnimator)
        platform::controls::Animator(clip).setBoundsOrigin(target);
    else
        clip->setBoundsOrigin(target);
    scrollView.reflectScrolledClipView();
}

}  // namespace QVXExtension
