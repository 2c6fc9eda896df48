#include "Tessarine/controls/VXPlainButton.h"

#include "Tessarine/controls/VXControlFrame.h"
#include "Tessarine/controls/VXPlainButtonCell.h"

namespace Tessarine {

VXPlainButton::VXPlainButton(QWidget *parent) : Button(parent)
{
    setCell(new VXPlainButtonCell);
}

VXPlainButtonCell *VXPlainButton::plainCell() const
{
    return qobject_cast<VXPlainButtonCell *>(cell());
}

void VXPlainButton::setHideBezel(bool hide)
{
    m_hideBezel = hide;
    setNeedsDisplay();
    forwardHideBezel();
}

void VXPlainButton::forwardHideBezel()
{
    if (VXPlainButtonCell *plain = plainCell())
        plain->setHideBezel(m_hideBezel);
}

void VXPlainButton::awakeFromNib()
{
    Button::awakeFromNib();
    setTitle(VXControlFrame::translated<VXPlainButton>(title(), std::nullopt));
    forwardHideBezel();
}

}  // namespace Tessarine
