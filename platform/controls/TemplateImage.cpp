#include "platform/controls/TemplateImage.h"

#include <QPainter>

namespace platform::controls::TemplateImage {

QImage tinted(const QImage &image, const QSize &size, const QColor &colour)
{
    QImage mask = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&mask);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(mask.rect(), colour);
    return mask;
}

void draw(QPainter &painter, const QImage &image, const QRectF &rect, bool isTemplate, const QColor &colour)
{
    if (image.isNull() || rect.isEmpty())
        return;
    if (!isTemplate) {
        painter.drawImage(rect, image);
        return;
    }
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (rect.size() * scale).toSize().expandedTo(QSize(1, 1));
    painter.drawImage(rect, tinted(image, pixels, colour));
}

}  // namespace platform::controls::TemplateImage
