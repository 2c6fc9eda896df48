#include "VXWindowDraggingImageView.h"

#include "VXImageButton.h"
#include "Tessarine/foundation/WindowMove.h"

#include <QPainter>

namespace Tessarine {

VXWindowDraggingImageView::VXWindowDraggingImageView(QWidget *parent) : View(parent) {}

void VXWindowDraggingImageView::setImage(const QImage &image)
{
    m_image = image;
    updateGeometry();
    setNeedsDisplay();
}

QSizeF VXWindowDraggingImageView::intrinsicContentSize() const
{
    return m_image.isNull() ? QSizeF() : m_image.deviceIndependentSize();
}

void VXWindowDraggingImageView::drawRect(QPainter &painter, const QRectF &)
{
    if (m_image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(VXImageButton::imageRect(bounds(), m_image.deviceIndependentSize(),
                                               VXImageButton::ImageScaling::ProportionallyDown),
                      m_image);
}

void VXWindowDraggingImageView::mouseDown(const platform::appkit::Event &event)
{
    if (event.button == Qt::LeftButton)
        WindowMove::begin(this);
    else
        View::mouseDown(event);
}

}  // namespace Tessarine
