#include "platform/controls/Box.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QFrame>
#include <QStyleOptionFrame>

#include <cmath>

namespace platform::controls {

namespace {
constexpr double titleInset = 2;
constexpr double titleGap = 2;
constexpr double boxContentMargin = 8;
}

Box::Box(QWidget *parent)
    : View(parent)
{
    setContentsMargins(int(boxContentMargin), int(boxContentMargin), int(boxContentMargin), int(boxContentMargin));
}

void Box::changed()
{
    const QRectF content = contentRect();
    setContentsMargins(int(content.left()), int(content.top()), int(width() - content.right()), int(height() - content.bottom()));
    updateGeometry();
    setNeedsDisplay();
}

void Box::setTitle(const QString &title)
{
    m_title = title;
    changed();
}

QFont Box::titleFont() const
{
    if (m_titleFont)
        return *m_titleFont;
    QFont small = font();
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
    return small;
}

void Box::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    changed();
}

void Box::setTitlePosition(TitlePosition position)
{
    m_titlePosition = position;
    changed();
}

// The title sits above the frame's top edge at the left, as the desktop's group boxes have it.
QRectF Box::titleRect() const
{
    if (!showsTitle())
        return {};
    const QFontMetricsF metrics(titleFont());
    return {titleInset, 0, std::ceil(metrics.horizontalAdvance(m_title)) + 2, std::ceil(metrics.height())};
}

QRectF Box::borderRect() const
{
    const QRectF title = titleRect();
    const double top = title.isEmpty() ? 0 : title.bottom() + titleGap;
    return QRectF(0, top, width(), height() - top);
}

QRectF Box::contentRect() const
{
    return borderRect().adjusted(boxContentMargin, boxContentMargin, -boxContentMargin, -boxContentMargin);
}

void Box::drawRect(QPainter &painter, const QRectF &)
{
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = borderRect().toAlignedRect();
    frame.frameShape = QFrame::StyledPanel;
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
    if (!showsTitle())
        return;
    painter.setFont(titleFont());
    style()->drawItemText(&painter, titleRect().toAlignedRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), m_title, QPalette::WindowText);
}

}  // namespace platform::controls
