#include "platform/controls/Stepper.h"

#include "platform/foundation/Timer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QAbstractSpinBox>
#include <QStyleOption>

namespace platform::controls {

Stepper::Stepper(QWidget *parent)
    : Control(parent)
{
    setObjectValue(0.0);
    setFocusPolicy(Qt::TabFocus);
}

Stepper::~Stepper()
{
    stopRepeating();
}

void Stepper::setMinValue(double value)
{
    m_min = value;
    setDoubleValue(doubleValue());
}

void Stepper::setMaxValue(double value)
{
    m_max = value;
    setDoubleValue(doubleValue());
}

void Stepper::setDoubleValue(double value)
{
    setObjectValue(std::clamp(value, m_min, std::max(m_min, m_max)));
}

void Stepper::step(Arrow arrow)
{
    if (arrow == Arrow::None || !isEnabled())
        return;
    const double delta = arrow == Arrow::Up ? m_increment : -m_increment;
    double next = doubleValue() + delta;
    if (next > m_max)
        next = m_wraps ? m_min : m_max;
    else if (next < m_min)
        next = m_wraps ? m_max : m_min;
    userChangedValue(next, true);
}

Stepper::Arrow Stepper::arrowAt(const QPointF &point) const
{
    if (!bounds().contains(point))
        return Arrow::None;
    return point.y() < height() / 2.0 ? Arrow::Up : Arrow::Down;
}

void Stepper::stopRepeating()
{
    if (m_repeat)
        m_repeat->invalidate();
    m_repeat.reset();
}

void Stepper::mouseDown(const appkit::Event &event)
{
    if (!isEnabled())
        return;
    m_held = arrowAt(event.locationInView);
    if (m_held == Arrow::None)
        return;
    m_pressed = m_held;
    setHighlighted(true);
    step(m_held);
    if (!m_autorepeat)
        return;
    // After the first delay the timer repeats at the faster beat, stepping only while the pointer
    // is over the arrow it pressed.
    m_repeat = foundation::Timer::schedule(initialRepeatDelay, false, [this](foundation::Timer &) {
        m_repeat = foundation::Timer::schedule(repeatInterval, true, [this](foundation::Timer &) {
            if (m_pressed != Arrow::None)
                step(m_pressed);
        }, this);
        if (m_pressed != Arrow::None)
            step(m_pressed);
    }, this);
}

void Stepper::mouseDragged(const appkit::Event &event)
{
    if (m_held == Arrow::None)
        return;
    m_pressed = arrowAt(event.locationInView) == m_held ? m_held : Arrow::None;
    setHighlighted(m_pressed != Arrow::None);
}

void Stepper::mouseUp(const appkit::Event &)
{
    stopRepeating();
    m_held = m_pressed = Arrow::None;
    setHighlighted(false);
}

void Stepper::keyDown(const appkit::Event &event, QKeyEvent *qtEvent)
{
    if (qtEvent->key() == Qt::Key_Up)
        step(Arrow::Up);
    else if (qtEvent->key() == Qt::Key_Down)
        step(Arrow::Down);
    else
        Control::keyDown(event, qtEvent);
}

QSizeF Stepper::intrinsicContentSize() const
{
    switch (controlSize()) {
    case ControlSize::Small: return {15, 22};
    case ControlSize::Mini: return {11, 15};
    case ControlSize::Large: return {19, 30};
    case ControlSize::Regular: break;
    }
    return {19, 27};
}

void Stepper::drawRect(QPainter &painter, const QRectF &)
{
    QAbstractSpinBox::StepEnabled enabled;
    if (isEnabled() && (m_wraps || doubleValue() < m_max))
        enabled |= QAbstractSpinBox::StepUpEnabled;
    if (isEnabled() && (m_wraps || doubleValue() > m_min))
        enabled |= QAbstractSpinBox::StepDownEnabled;
    // A rounded button split in two, each half with the style's arrow.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.restore();
    for (const auto arrow : {Arrow::Up, Arrow::Down}) {
        const bool up = arrow == Arrow::Up;
        const QRect half = up ? QRect(0, 0, width(), height() / 2) : QRect(0, height() / 2, width(), height() - height() / 2);
        if (m_pressed == arrow)
            painter.fillRect(half.adjusted(1, up ? 1 : 0, -1, up ? 0 : -1), palette().color(QPalette::Mid));
        QStyleOption arrowOption;
        arrowOption.initFrom(this);
        arrowOption.rect = half.adjusted(2, up ? 2 : 0, -2, up ? 0 : -2);
        if (!(enabled & (up ? QAbstractSpinBox::StepUpEnabled : QAbstractSpinBox::StepDownEnabled)))
            arrowOption.state &= ~QStyle::State_Enabled;
        style()->drawPrimitive(up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrowOption, &painter, this);
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(QPointF(2, height() / 2.0), QPointF(width() - 2, height() / 2.0));
}

}  // namespace platform::controls
