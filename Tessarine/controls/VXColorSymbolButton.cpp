#include "Tessarine/controls/VXColorSymbolButton.h"

#include "Tessarine/foundation/ImageDrawing.h"

namespace Tessarine {

VXColorSymbolButton::VXColorSymbolButton(QWidget *parent) : VXPaletteControl(parent)
{
    setBordered(false);
    setBezelStyle(BezelStyle::RegularSquare);
    setButtonType(ButtonType::MomentaryPushIn);
}

void VXColorSymbolButton::setColor(const std::optional<QColor> &color)
{
    m_color = color;
    setNeedsDisplay();
}

void VXColorSymbolButton::setColorComposition(std::optional<CompositingOperation> operation)
{
    m_composition = operation;
    setNeedsDisplay();
}

void VXColorSymbolButton::setUseSecondaryAccent(bool use)
{
    m_useSecondaryAccent = use;
    setNeedsDisplay();
}

QColor VXColorSymbolButton::fillColor() const
{
    if (!isEnabled())
        return m_frame.color(QStringLiteral("disabledControlUI"));
    if (m_color) {
        QColor pressed = *m_color;
        if (isHighlighted())
            pressed.setAlphaF(0.7f);
        return pressed;
    }
    if (m_useSecondaryAccent)
        return m_frame.color(isHighlighted() ? QStringLiteral("selectedSecondaryUIAccent") : QStringLiteral("secondaryUIAccent"));
    return m_frame.color(isHighlighted() ? QStringLiteral("selectedControlActive") : QStringLiteral("controlAccent"));
}

QSizeF VXColorSymbolButton::intrinsicContentSize() const
{
    return image().isNull() ? QSizeF(0, 0) : QSizeF(image().size()) / image().devicePixelRatio();
}

void VXColorSymbolButton::awakeFromNib()
{
    Button::awakeFromNib();
    m_frame.observe();
}

void VXColorSymbolButton::drawRect(QPainter &painter, const QRectF &)
{
    if (image().isNull())
        return;
    drawTemplate(painter, platform::appkit::Image::fromBitmap(image(), image().devicePixelRatio()), rect(), fillColor(),
                 m_composition);
}

}  // namespace Tessarine
