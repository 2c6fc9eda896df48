/*
 * Paints an image as a template in one tint, placed by the scaling and alignment settings. The
 * setters here store a value and ask for a redraw; drawRect then works out the place with
 * imageRect and the colour with tintColor. The palette counts only when no own colour is set.
 */
#include "Tessarine/colour/VXColorImageView.h"

#include "Tessarine/foundation/Alignment.h"
#include "Tessarine/foundation/ImageDrawing.h"
#include "Tessarine/foundation/RectOperations.h"

#include "platform/imaging/QColorBridge.h"

namespace Tessarine {

VXColorImageView::VXColorImageView(QWidget *parent)
    : View(parent)
{
    observePalette(*this);
}

void VXColorImageView::setImage(const platform::appkit::Image &image)
{
    m_image = image;
    setNeedsDisplay();
}

void VXColorImageView::setImageScaling(ImageScaling scaling)
{
    m_imageScaling = scaling;
    setNeedsDisplay();
}

void VXColorImageView::setImageAlignment(Qt::Alignment alignment)
{
    m_imageAlignment = alignment;
    setNeedsDisplay();
}

void VXColorImageView::setColor(const std::optional<platform::foundation::Color> &color)
{
    m_color = color;
    setNeedsDisplay();
}

void VXColorImageView::setColorComposition(const std::optional<CompositingOperation> &operation)
{
    m_colorComposition = operation;
    setNeedsDisplay();
}

uint VXColorImageView::colorCompositionRaw() const
{
    return uint(m_colorComposition.value_or(CompositingOperation::sourceOver));
}

void VXColorImageView::setColorCompositionRaw(uint raw)
{
    // A raw value past luminosity, the highest accepted, is ignored and the earlier operation
    // stays.
    if (raw <= uint(CompositingOperation::luminosity))
        setColorComposition(CompositingOperation(raw));
}

void VXColorImageView::setPalette(QVXPalette *palette)
{
    m_palette = palette;
    // Observation has to be renewed here, since the palette to follow may now be another one.
    observePalette(*this);
}

void VXColorImageView::awakeFromNib()
{
    View::awakeFromNib();
    paletteNeedsRedrawWithNotification(*this);
    observePalette(*this);
}

platform::foundation::Color VXColorImageView::tint(const std::optional<platform::foundation::Color> &color,
                                                  const QVXPalette &palette, bool useSecondaryAccent)
{
    if (color)
        return *color;
    return palette.color(useSecondaryAccent ? QStringLiteral("secondaryUIAccent") : QStringLiteral("controlAccent"));
}

platform::foundation::Color VXColorImageView::tintColor() const
{
    return tint(m_color, usedPalette(), m_useSecondaryAccent);
}

QRectF VXColorImageView::imageRect() const
{
    const QSizeF size = m_image.size();
    // Natural size about the view's centre: a 16 by 16 image in a 40 by 20 view at the origin
    // starts at (12, 2).
    const QRectF centred(bounds().center() - QPointF(size.width() / 2, size.height() / 2), size);
    switch (m_imageScaling) {
    case ImageScaling::AxesIndependently:
        return bounds();
    case ImageScaling::None:
        return centred;
    case ImageScaling::ProportionallyDown:
        // Both sides must be strictly smaller than the view to keep the natural size. An image of
        // 50 by 10 in a 40 by 20 view leaves the switch and is fitted instead.
        if (size.width() < width() && size.height() < height())
            return centred;
        break;
    case ImageScaling::ProportionallyUpOrDown:
        break;
    }
    // The second argument is the aspect ratio, 2 for an image of 32 by 16. The alignment matters
    // only on this path.
    return fitted(bounds(), size.width() / size.height(), VXSizeAlignment::fromImageAlignment(m_imageAlignment));
}

void VXColorImageView::drawRect(QPainter &painter, const QRectF &)
{
    if (m_image.isEmpty())
        return;
    drawTemplate(painter, m_image, imageRect(), platform::imaging::toQColor(tintColor()), m_colorComposition);
}

}  // namespace Tessarine
