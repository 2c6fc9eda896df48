#include "MenuItemLabel.h"

namespace Tessarine {

MenuItemLabel::MenuItemLabel(QWidget *parent) : View(parent) {}

void MenuItemLabel::setAttributedTitle(const std::optional<platform::appkit::AttributedString> &title)
{
    m_attributedTitle = title;
    setNeedsDisplay();
}

void MenuItemLabel::drawRect(QPainter &painter, const QRectF &)
{
    if (!m_attributedTitle)
        return;
    const QSizeF t = m_attributedTitle->size();
    const QRectF b = bounds();
    m_attributedTitle->draw(painter, QRectF(b.x() + (b.width() - t.width()) / 2,
                                            b.y() + (b.height() - t.height()) / 2, t.width(), t.height()));
}

}  // namespace Tessarine
