#pragma once

#include "platform/appkit/TrackingArea.h"

namespace Tessarine {

// A tracking area over the rectangle that, when the pointer is already inside, assumes so, so
// that the first move out reports the exit.
inline platform::appkit::TrackingArea hoverTrackingArea(const QRectF &rect, platform::appkit::TrackingArea::Options options,
                                                        const QString &name, bool inside)
{
    platform::appkit::TrackingArea area;
    area.rect = rect;
    area.options = options;
    if (inside)
        area.options |= platform::appkit::TrackingArea::AssumeInside;
    area.name = name;
    area.inside = inside;
    return area;
}

}  // namespace Tessarine
