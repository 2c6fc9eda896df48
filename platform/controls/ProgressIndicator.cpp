#include "platform/controls/ProgressIndicator.h"

#include "platform/foundation/Timer.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace platform::controls {

ProgressIndicator::ProgressIndicator(QWidget *parent) : View(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ProgressIndicator::~ProgressIndicator()
{
    stopAnimation();
}

void ProgressIndicator::startAnimation()
{
    if (m_timer)
        return;
    m_timer = foundation::Timer::schedule(1.0 / spokeCount, true, [this](foundation::Timer &) {
        m_leadingSpoke = (m_leadingSpoke + 1) % spokeCount;
        setNeedsDisplay();
    }, this);
    setNeedsDisplay();
}

void ProgressIndicator::stopAnimation()
{
    if (!m_timer)
        return;
    m_timer->invalidate();
    m_timer.reset();
    setNeedsDisplay();
}

void ProgressIndicator::drawRect(QPainter &painter, const QRectF &)
{
    const double side = std::min(width(), height());
    if (side <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    QColor colour = palette().color(QPalette::WindowText);
    QPen pen(colour, side / 12.0, Qt::SolidLine, Qt::RoundCap);
    // Going round clockwise, each spoke fades behind the leading one.
    for (int spoke = 0; spoke < spokeCount; ++spoke) {
        const int behind = (m_leadingSpoke - spoke + spokeCount) % spokeCount;
        colour.setAlphaF(isAnimating() ? 1.0 - 0.75 * behind / spokeCount : 0.35);
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        painter.rotate(spoke * 360.0 / spokeCount);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        painter.restore();
    }
}

}  // namespace platform::controls
