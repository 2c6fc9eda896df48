#include "Tessarine/views/VXAccessoryText.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

namespace Tessarine {

namespace {

// The height of the box the wrapped message is measured in.
constexpr double measuringHeight = 1000.0;

platform::appkit::TextAttributes defaultAttributes()
{
    platform::appkit::TextAttributes attributes;
    QFont font = QApplication::font();
    font.setPointSizeF(16);
    font.setWeight(QFont::Bold);
    attributes.font = font;
    attributes.foregroundColor = QColor(255, 0, 0);
    attributes.alignment = Qt::AlignHCenter;
    attributes.lineBreakMode = platform::appkit::LineBreakMode::WordWrapping;
    return attributes;
}

}  // namespace

VXAccessoryText::VXAccessoryText(QWidget *parent)
    : View(parent)
    , m_attributes(defaultAttributes())
{
}

void VXAccessoryText::setMessage(const std::optional<QString> &message)
{
    m_message = message;
    setNeedsDisplay();
    updateGeometry();
}

platform::appkit::AttributedString VXAccessoryText::attributedMessage() const
{
    return platform::appkit::AttributedString(m_message.value_or(QString()), m_attributes);
}

QSizeF VXAccessoryText::intrinsicContentSize() const
{
    if (!m_message)
        return {0, 0};
    const platform::appkit::AttributedString text = attributedMessage();
    const QSizeF measured = m_fixedWidth ? text.sizeForWidth(*m_fixedWidth, measuringHeight) : text.size();
    return {2 * m_padding.width() + measured.width(), 2 * m_padding.height() + measured.height()};
}

QRectF VXAccessoryText::messageRectFor(const QRectF &bounds, const QSizeF &padding, const QSizeF &measured)
{
    const QRectF inner = bounds.adjusted(padding.width(), padding.height(), -padding.width(), -padding.height());
    // Centred; measured from the bottom edge up, the lower edge is rounded up to a whole point.
    const double x = inner.x() + (inner.width() - measured.width()) * 0.5;
    const double fromBottom = std::ceil(padding.height() + (inner.height() - measured.height()) * 0.5);
    return {x, bounds.bottom() - fromBottom - measured.height(), measured.width(), measured.height()};
}

QRectF VXAccessoryText::messageRect() const
{
    // Measured as the intrinsic size is, so that a view of that size shows every line.
    const double innerWidth = width() - 2 * m_padding.width();
    return messageRectFor(bounds(), m_padding, attributedMessage().sizeForWidth(innerWidth, measuringHeight));
}

void VXAccessoryText::drawRect(QPainter &painter, const QRectF &)
{
    if (!m_message)
        return;
    // Laid out again at the measured width, rounding could break a line anew: the drawing gets
    // a hair more width. Qt's own wrapping draws the lines (the styled-text drawing keeps only
    // the first line of a text wrapped into a box of its measured size).
    const QRectF placed = messageRect().adjusted(0, 0, 0.5, 0.5);
    painter.save();
    if (m_attributes.font)
        painter.setFont(*m_attributes.font);
    painter.setPen(m_attributes.foregroundColor.value_or(QColor(Qt::black)));
    const bool wraps = m_attributes.lineBreakMode == platform::appkit::LineBreakMode::WordWrapping
        || m_attributes.lineBreakMode == platform::appkit::LineBreakMode::CharWrapping;
    painter.drawText(placed, int(m_attributes.alignment | Qt::AlignTop) | (wraps ? Qt::TextWordWrap : 0), *m_message);
    painter.restore();
}

}  // namespace Tessarine
