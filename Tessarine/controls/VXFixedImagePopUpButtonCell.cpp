#include "Tessarine/controls/VXFixedImagePopUpButtonCell.h"

#include "Tessarine/controls/VXPaddedButtonCell.h"
#include "Tessarine/foundation/ImageDrawing.h"

#include "platform/appkit/Control.h"
#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/imaging/QColorBridge.h"

#include <QPainter>

#include <cmath>

namespace Tessarine {

using platform::appkit::SystemColors;

void VXFixedImagePopUpButtonCell::setFixedImageNamed(const QString &name)
{
    m_fixedImageName = name;
    m_fixedImage = name.isEmpty() ? std::nullopt : std::optional(imageOrEmpty(name));
}

QRectF VXFixedImagePopUpButtonCell::fixedImageRect(const QRectF &frame) const
{
    const QRectF inset = VXPaddedButtonCell::insetRect(frame, m_padding);
    if (!m_fixedImage)
        return QRectF();
    const QSizeF size = m_fixedImage->size();
    return QRectF(inset.left(), std::round(inset.center().y() - size.height() / 2), size.width(), size.height());
}

QRectF VXFixedImagePopUpButtonCell::titleRect(const QRectF &frame) const
{
    QRectF inset = VXPaddedButtonCell::insetRect(frame, m_padding);
    // Moved right past the image; the width stays that of the inset rectangle.
    if (m_fixedImage)
        inset.translate(m_fixedImage->size().width() + m_gutter, 0);
    return inset;
}

QColor VXFixedImagePopUpButtonCell::templateColor() const
{
    const auto kind = controlView() ? platform::appkit::ViewAppearance::effective(*controlView())
                                    : platform::appkit::Appearance::Kind::light;
    return platform::imaging::toQColor(
        SystemColors::named(isHighlighted() ? QStringLiteral("controlTextColor") : QStringLiteral("selectedControlTextColor"), kind));
}

void VXFixedImagePopUpButtonCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame)
{
    if (m_fixedImage) {
        const QRectF place = fixedImageRect(frame);
        if (m_fixedImage->isTemplate())
            Tessarine::draw(painter, *m_fixedImage, place, templateColor());
        else
            Tessarine::draw(painter, *m_fixedImage, place, std::nullopt);
    }
    PopUpButtonCell::drawInteriorWithFrame(painter, titleRect(frame));
}

}  // namespace Tessarine
