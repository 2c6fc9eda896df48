#include "platform/animation/ShadowDrawing.h"

#include "platform/animation/ShadowBlur.h"

#include <QPainter>

#include <cmath>

namespace platform::animation::shadow {

void drawWithShadow(QPainter &painter, const QRectF &area, const QColor &colour, double sigma, const QPointF &offset,
                    const std::function<void(QPainter &)> &draw)
{
    const int margin = int(std::ceil(3 * sigma)) + 1;
    const QRect pixels = area.toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage shadow(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter shadowPainter(&shadow);
        shadowPainter.setRenderHints(painter.renderHints());
        shadowPainter.translate(-pixels.topLeft());
        draw(shadowPainter);
        shadowPainter.resetTransform();
        shadowPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shadowPainter.fillRect(shadow.rect(), colour);
    }
    blurShadow(shadow, sigma);
    painter.drawImage(QPointF(pixels.topLeft()) + offset, shadow);
    draw(painter);
}

}  // namespace platform::animation::shadow
