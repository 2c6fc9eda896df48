#include "platform/controls/Slider.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

namespace platform::controls {

Slider::Slider(QWidget *parent)
    : Control(parent)
{
    setObjectValue(0.0);
    setFocusPolicy(Qt::TabFocus);
}

void Slider::setMinValue(double value)
{
    m_min = value;
    setDoubleValue(doubleValue());
}

void Slider::setMaxValue(double value)
{
    m_max = value;
    setDoubleValue(doubleValue());
}

double Slider::constrained(double value) const
{
    const double low = std::min(m_min, m_max), high = std::max(m_min, m_max);
    value = std::clamp(value, low, high);
    return m_ticksOnly && m_ticks > 0 ? closestTickMarkValueToValue(value) : value;
}

void Slider::setDoubleValue(double value)
{
    setObjectValue(constrained(value));
}

void Slider::setNumberOfTickMarks(int count)
{
    m_ticks = std::max(0, count);
    setDoubleValue(doubleValue());
    updateGeometry();
    setNeedsDisplay();
}

void Slider::setAllowsTickMarkValuesOnly(bool only)
{
    m_ticksOnly = only;
    setDoubleValue(doubleValue());
}

double Slider::tickMarkValueAtIndex(int index) const
{
    if (m_ticks <= 1)
        return m_min;
    return m_min + (m_max - m_min) * std::clamp(index, 0, m_ticks - 1) / (m_ticks - 1);
}

double Slider::closestTickMarkValueToValue(double value) const
{
    if (m_ticks <= 1 || m_max == m_min)
        return m_ticks == 1 ? m_min : value;
    const double position = (value - m_min) / (m_max - m_min) * (m_ticks - 1);
    return tickMarkValueAtIndex(int(std::lround(position)));
}

QStyleOptionSlider Slider::styleOption() const
{
    QStyleOptionSlider option;
    option.initFrom(this);
    option.orientation = isVertical() ? Qt::Vertical : Qt::Horizontal;
    option.minimum = 0;
    option.maximum = steps;
    const double span = m_max - m_min;
    const int position = span == 0 ? 0 : int(std::lround((doubleValue() - m_min) / span * steps));
    option.sliderPosition = option.sliderValue = position;
    // A vertical slider has its minimum at the bottom.
    option.upsideDown = isVertical();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (m_ticks > 1) {
        option.subControls |= QStyle::SC_SliderTickmarks;
        option.tickPosition = isVertical() ? QSlider::TicksRight : QSlider::TicksBelow;
        option.tickInterval = steps / (m_ticks - 1);
    }
    if (m_tracking) {
        option.activeSubControls = QStyle::SC_SliderHandle;
        option.state |= QStyle::State_Sunken;
    }
    return option;
}

double Slider::valueAtPoint(const QPointF &point) const
{
    const QStyleOptionSlider option = styleOption();
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    double fraction;
    if (isVertical()) {
        const double travel = groove.height() - handle.height();
        fraction = travel <= 0 ? 0 : 1 - (point.y() - groove.top() - handle.height() / 2.0) / travel;
    } else {
        const double travel = groove.width() - handle.width();
        fraction = travel <= 0 ? 0 : (point.x() - groove.left() - handle.width() / 2.0) / travel;
    }
    return m_min + std::clamp(fraction, 0.0, 1.0) * (m_max - m_min);
}

void Slider::userMoved(double value, bool finished)
{
    value = constrained(value);
    if (!finished && value == doubleValue())
        return;
    userChangedValue(value, finished);
}

void Slider::mouseDown(const appkit::Event &event)
{
    if (!isEnabled())
        return;
    const QStyleOptionSlider option = styleOption();
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // A press on the knob keeps the knob where it was grabbed; elsewhere the knob jumps there.
    m_grabOffset = 0;
    if (handle.contains(event.locationInView.toPoint()))
        m_grabOffset = isVertical() ? event.locationInView.y() - handle.center().y() : event.locationInView.x() - handle.center().x();
    m_tracking = true;
    setHighlighted(true);
    mouseDragged(event);
}

void Slider::mouseDragged(const appkit::Event &event)
{
    if (!m_tracking)
        return;
    QPointF point = event.locationInView;
    if (isVertical())
        point.ry() -= m_grabOffset;
    else
        point.rx() -= m_grabOffset;
    userMoved(valueAtPoint(point), false);
}

void Slider::mouseUp(const appkit::Event &event)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    setHighlighted(false);
    QPointF point = event.locationInView;
    if (isVertical())
        point.ry() -= m_grabOffset;
    else
        point.rx() -= m_grabOffset;
    userMoved(valueAtPoint(point), true);
}

void Slider::keyDown(const appkit::Event &event, QKeyEvent *qtEvent)
{
    const double stepSize = m_ticks > 1 ? (m_max - m_min) / (m_ticks - 1) : (m_max - m_min) / 20;
    switch (qtEvent->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up: userMoved(doubleValue() + stepSize, true); return;
    case Qt::Key_Left:
    case Qt::Key_Down: userMoved(doubleValue() - stepSize, true); return;
    default: Control::keyDown(event, qtEvent);
    }
}

QSizeF Slider::intrinsicContentSize() const
{
    QStyleOptionSlider option = styleOption();
    option.orientation = Qt::Horizontal;
    const int thickness = style()->pixelMetric(QStyle::PM_SliderThickness, &option, this)
        + (m_ticks > 1 ? style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option, this) + 4 : 0);
    // No width of its own; a default length for layouts that ask.
    return {160, double(thickness)};
}

void Slider::drawRect(QPainter &painter, const QRectF &)
{
    QStyleOptionSlider option = styleOption();
    option.rect = rect();
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

}  // namespace platform::controls
