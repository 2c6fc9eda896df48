#include "Tessarine/controls/VXPaddedButtonCell.h"

namespace Tessarine {

QRectF VXPaddedButtonCell::insetRect(const QRectF &frame, const QMarginsF &padding)
{
    return frame.marginsRemoved(padding);
}

void VXPaddedButtonCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame)
{
    ButtonCell::drawInteriorWithFrame(painter, insetRect(frame, m_padding));
}

}  // namespace Tessarine
