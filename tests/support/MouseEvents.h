#pragma once

#include "platform/appkit/Event.h"

// A mouse event at a point of a view (its window at the same place), for tests that call a view's
// mouse handlers directly.
inline platform::appkit::Event mouseEventAt(double x, double y, int clicks = 1)
{
    platform::appkit::Event event;
    event.locationInView = QPointF(x, y);
    event.locationInWindow = QPointF(x, y);
    event.clickCount = clicks;
    return event;
}
