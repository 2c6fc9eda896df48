#include "Tessarine/controls/VXPlainButtonCell.h"

#include <QPainter>

namespace Tessarine {

using platform::controls::StyledText;

StyledText VXPlainButtonCell::attributedTitle() const
{
    const auto *control = button();
    return StyledText{control ? control->displayedTitle().text : QString(), std::nullopt, m_textColor};
}

void VXPlainButtonCell::drawBezelWithFrame(QPainter &painter, const QRectF &frame)
{
    if (m_hideBezel)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(m_textColor, 1));
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.restore();
}

void VXPlainButtonCell::drawTitle(QPainter &painter, const StyledText &, const QRectF &rect) const
{
    ButtonCell::drawTitle(painter, attributedTitle(), rect);
}

}  // namespace Tessarine
