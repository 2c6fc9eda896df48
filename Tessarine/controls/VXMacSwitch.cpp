#include "Tessarine/controls/VXMacSwitch.h"

#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/foundation/SystemColor.h"

#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/foundation/Timer.h"
#include "platform/imaging/QColorBridge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tessarine {

using platform::animation::Transaction;

namespace {

constexpr double trackWidth = 30;
constexpr double trackHeight = 16;
constexpr double titleGap = 8;
constexpr double wrapLimit = 40;
// The gap and the track, with a little room to spare.
constexpr double besideTitle = titleGap + trackWidth + 2;
constexpr double resetDelay = 2.0;

}  // namespace

VXMacSwitch::VXMacSwitch(QWidget *parent)
    : VXTranslatedButton(parent), m_knobLayer(std::make_shared<platform::animation::Layer>())
{
    m_knobLayer->setBackgroundColor(systemColor(*this, QStringLiteral("controlColor")));
    Transaction::begin();
    Transaction::setDisableActions(true);
    m_knobLayer->setFrame(knobFrame());
    m_knobLayer->setCornerRadius(knobFrame().height() / 2);
    layer().addSublayer(m_knobLayer);
    Transaction::commit();
}

VXMacSwitch::~VXMacSwitch()
{
    if (m_resetTimer)
        m_resetTimer->invalidate();
}

void VXMacSwitch::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

bool VXMacSwitch::trackAtRight() const
{
    return resolvedImagePosition() == ImagePosition::Right;
}

QRectF VXMacSwitch::trackRect() const
{
    const double x = trackAtRight() ? width() - trackWidth : 0;
    return {x, bounds().center().y() - trackHeight / 2, trackWidth, trackHeight};
}

QRectF VXMacSwitch::knobFrame() const
{
    const QRectF track = trackRect();
    const double side = track.height() - 2;
    const double x = state() == State::On ? track.right() - side - 1 : track.left() + 1;
    return {x, track.center().y() - side / 2, side, side};
}

QSizeF VXMacSwitch::titleSize() const
{
    return QFontMetricsF(controlFont()).size(0, title());
}

QSizeF VXMacSwitch::wrappedTitleSize() const
{
    const double room = width() - trackWidth - titleGap;
    return QFontMetricsF(controlFont()).boundingRect(QRectF(0, 0, std::max(room, 0.0), 1000), Qt::TextWordWrap, title()).size();
}

QRectF VXMacSwitch::titleRect() const
{
    const double room = width() - trackWidth - titleGap;
    const double height = wrappedTitleSize().height();
    const double x = trackAtRight() ? 0 : trackRect().right() + titleGap;
    return {x, bounds().center().y() - height / 2, room, height};
}

QSizeF VXMacSwitch::intrinsicContentSize() const
{
    const QSizeF size = m_useCurrenWidth ? wrappedTitleSize() : titleSize();
    return {size.width() + besideTitle, std::max(size.height(), trackHeight)};
}

void VXMacSwitch::resizeEvent(QResizeEvent *event)
{
    VXTranslatedButton::resizeEvent(event);
    m_knobLayer->setFrame(knobFrame());
    m_knobLayer->setCornerRadius(knobFrame().height() / 2);
    const QSizeF title = titleSize();
    if (!m_useCurrenWidth) {
        if (width() > wrapLimit && title.width() + besideTitle > width()) {
            m_useCurrenWidth = true;
            updateGeometry();
        }
    } else if (std::max(title.height() - 1, trackHeight) <= height()) {
        if (m_resetTimer)
            m_resetTimer->invalidate();
        m_resetTimer = platform::foundation::Timer::schedule(
            resetDelay, false, [this](platform::foundation::Timer &) { m_useCurrenWidth = false; }, this);
    }
}

void VXMacSwitch::drawRect(QPainter &painter, const QRectF &)
{
    const bool on = state() == State::On;
    if (on != m_isOn) {
        m_isOn = on;
        Transaction::begin();
        Transaction::setAnimationDuration(0.3);
        m_knobLayer->setFrame(knobFrame());
        Transaction::commit();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    QPainterPath shape;
    shape.addRoundedRect(track, 8, 8);
    painter.fillPath(shape, m_backgroundColor.value_or(platform::imaging::toQColor(NSColorExtension::defaultAccent())));
    if (!on) {
        QColor veil(Qt::lightGray);
        veil.setAlphaF(0.5f);
        painter.fillPath(shape, veil);
        QPainterPath outline;
        outline.addRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
        painter.strokePath(outline, QPen(systemColor(*this, QStringLiteral("tertiaryLabelColor")), 1));
    }
    painter.setFont(controlFont());
    painter.setPen(systemColor(*this, QStringLiteral("controlTextColor")));
    painter.drawText(titleRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title());
}

void VXMacSwitch::mouseUp(const platform::appkit::Event &event)
{
    setHighlighted(false);
    if (event.clickCount >= 1 && bounds().contains(event.locationInView))
        performClick();
}

}  // namespace Tessarine
