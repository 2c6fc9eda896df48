#include "Tessarine/controls/VXColorHelpButton.h"

#include "Tessarine/foundation/ImageDrawing.h"

namespace Tessarine {

using platform::appkit::Image;

VXColorHelpButton::VXColorHelpButton(QWidget *parent) : VXPaletteControl(parent)
{
    setBezelStyle(BezelStyle::Help);
    setButtonType(ButtonType::MomentaryPushIn);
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

void VXColorHelpButton::drawRect(QPainter &painter, const QRectF &)
{
    // At the lower left in the image's own size.
    const QSizeF size = backgroundImage().size();
    const QRectF place(0, height() - size.height(), size.width(), size.height());
    drawTemplate(painter, backgroundImage(), place, m_frame.color(QStringLiteral("controlBackground")));
    drawTemplate(painter, isHighlighted() ? downImage() : faceImage(), place,
                 m_frame.color(isEnabled() ? QStringLiteral("controlAccent") : QStringLiteral("disabledControlUI")));
}

}  // namespace Tessarine
