#include "Tessarine/controls/VXColorHelpButton.h"

#include "Tessarine/foundation/ImageDrawing.h"

namespace Tessarine {

using platform::appkit::Image;

VXColorHelpButton::VXColorHelpButton(QWidget *parent) : VXPaletteControl(parent)
{
    setBezelStyle(BezelStyle::Help);
    setButtonType(ButtonType::MomentaryPushIn);
    m_frame.drawFocusRingAround([this](QPainter &painter) { drawFocusRingMask(painter); });
}

const Image &VXColorHelpButton::backgroundImage()
{
    static const Image image = imageOrEmpty(QStringLiteral("ColorHelpButtonBackground"));
    return image;
}

const Image &VXColorHelpButton::faceImage()
{
    static const Image image = imageOrEmpty(QStringLiteral("ColorHelpButton"));
    return image;
}

const Image &VXColorHelpButton::downImage()
{
    static const Image image = imageOrEmpty(QStringLiteral("ColorHelpButtonDown"));
    return image;
}

void VXColorHelpButton::awakeFromNib()
{
    Button::awakeFromNib();
    m_frame.observe();
    if (!toolTip().isEmpty())
        setToolTip(VXControlFrame::translated<VXColorHelpButton>(toolTip()));
}

QRectF VXColorHelpButton::imageRect() const
{
    const QSizeF size = backgroundImage().size();
    return QRectF(0, height() - size.height(), size.width(), size.height());
}

void VXColorHelpButton::drawFocusRingMask(QPainter &painter) const
{
    drawTemplate(painter, backgroundImage(), imageRect(), Qt::black);
}

void VXColorHelpButton::drawRect(QPainter &painter, const QRectF &)
{
    const QRectF place = imageRect();
    drawTemplate(painter, backgroundImage(), place, m_frame.color(QStringLiteral("controlBackground")));
    drawTemplate(painter, isHighlighted() ? downImage() : faceImage(), place,
                 m_frame.color(isEnabled() ? QStringLiteral("controlAccent") : QStringLiteral("disabledControlUI")));
}

}  // namespace Tessarine
