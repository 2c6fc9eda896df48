/*
 * The scroller chooses among three ways of painting: the full native bar, the native knob without
 * its slot, or a light knob it draws itself. Where the knob stands comes from the style in the
 * last two, so only its look differs from an ordinary scroll bar.
 */
#include "library/browsers/VXScroller.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

VXScroller::VXScroller(QWidget *parent)
    : QScrollBar(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void VXScroller::setLightKnob(bool light)
{
    m_lightKnob = light;
    update();
}

void VXScroller::setHasArrows(bool arrows)
{
    m_hasArrows = arrows;
    update();
}

QRectF VXScroller::lightKnobRect(const QRectF &knob, bool horizontal)
{
    // The shorter side is taken as the thickness. A knob 12 thick is drawn 9 thick with 1.5 free
    // on each side, one of 20 becomes 14, and one of 7 stays as it is.
    const double t = std::min(knob.width(), knob.height());
    const double s = std::max(std::min(t, 9.0), t - 6);
    const double inset = (t - s) / 2;
    return horizontal ? knob.adjusted(0, inset, 0, -inset) : knob.adjusted(inset, 0, -inset, 0);
}

void VXScroller::paintEvent(QPaintEvent *event)
{
    // The light knob wins over arrows: with both set, no arrows are drawn.
    if (!m_lightKnob && m_hasArrows) {
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    QPainter painter(this);
    const QRect knob = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    if (!m_lightKnob) {
        // No arrows: the knob alone, without its slot.
        option.subControls = QStyle::SC_ScrollBarSlider;
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        return;
    }
    const QRectF thin = lightKnobRect(QRectF(knob), orientation() == Qt::Horizontal);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the thickness makes the ends full half circles.
    const double radius = std::min(thin.width(), thin.height()) / 2;
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.2f), 1));
    painter.setBrush(QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.5f));
    painter.drawRoundedRect(thin, radius, radius);
}
