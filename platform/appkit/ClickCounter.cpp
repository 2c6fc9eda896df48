#include "platform/appkit/ClickCounter.h"

#include "platform/foundation/Clock.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <cmath>

namespace platform::appkit {

int ClickCounter::press(const QPointF &locationInWindow, Qt::MouseButton button)
{
    const double now = foundation::Clock::current().now();
    const double interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
    const QPointF moved = locationInWindow - m_lastLocation;
    const bool continues = m_count > 0 && button == m_lastButton && now - m_lastTime <= interval
        && std::abs(moved.x()) <= slop() && std::abs(moved.y()) <= slop();
    m_count = continues ? m_count + 1 : 1;
    m_lastLocation = locationInWindow;
    m_lastButton = button;
    m_lastTime = now;
    return m_count;
}

}  // namespace platform::appkit
