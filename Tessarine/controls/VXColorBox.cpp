#include "Tessarine/controls/VXColorBox.h"

#include <QPainter>
#include <QPainterPath>

namespace Tessarine {

VXColorBox::VXColorBox(QWidget *parent) : VXPaletteControl(parent) {}

void VXColorBox::setUseUIColor(bool use)
{
    m_useUIColor = use;
    paletteNeedsRedrawWithNotification(*this);
}

QColor VXColorBox::titleColor() const
{
    return m_frame.color(m_useUIColor ? QStringLiteral("uiLabel") : QStringLiteral("label"));
}

QRectF VXColorBox::panelRect() const
{
    const QRectF border = borderRect();
    const QRectF title = titleRect();
    if (title.isEmpty())
        return border;
    QRectF panel = border;
    panel.setTop(title.bottom() + 1);
    return panel;
}

void VXColorBox::awakeFromNib()
{
    Box::awakeFromNib();
    m_frame.observe();
    if (!m_localized)
        setTitle(VXControlFrame::translated<VXColorBox>(title()));
}

void VXColorBox::drawRect(QPainter &painter, const QRectF &)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF title = titleRect();
    if (!title.isEmpty()) {
        painter.setFont(titleFont());
        painter.setPen(titleColor());
        painter.drawText(title, int(Qt::AlignLeft | Qt::AlignVCenter), this->title());
    }

    const QRectF panelRect = this->panelRect();
    QPainterPath panel;
    panel.addRoundedRect(panelRect, 3, 3);
    painter.fillPath(panel, m_frame.color(QStringLiteral("shadedBackground")));

    // The shadow the surrounding frame casts into the panel, one point right and down; its
    // 2-point blur is built from strokes that fade away from the edge.
    painter.setClipPath(panel);
    QColor shadow = m_frame.color(QStringLiteral("shadow"));
    shadow.setAlphaF(shadow.alphaF() / 3);
    painter.setBrush(Qt::NoBrush);
    QPainterPath cast;
    cast.addRoundedRect(panelRect.translated(1, 1), 3, 3);
    for (const double width : {6.0, 4.0, 2.0}) {
        painter.setPen(QPen(shadow, width));
        painter.drawPath(cast);
    }
    painter.restore();
}

}  // namespace Tessarine
