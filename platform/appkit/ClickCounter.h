#pragma once

#include <QPointF>
#include <Qt>

namespace platform::appkit {

// Counts clicks in a row: a press continues the series when it is the same button, lands within
// a few pixels of the previous press and comes within the double-click interval of the desktop.
// Time comes from the injectable clock.
class ClickCounter {
public:
    // The click count of a press at a window location.
    int press(const QPointF &locationInWindow, Qt::MouseButton button);
    void reset() { m_count = 0; }

    // Distance in pixels within which presses count as the same place.
    static constexpr double slop() { return 4; }

private:
    QPointF m_lastLocation;
    Qt::MouseButton m_lastButton = Qt::NoButton;
    double m_lastTime = 0;
    int m_count = 0;
};

}  // namespace platform::appkit
