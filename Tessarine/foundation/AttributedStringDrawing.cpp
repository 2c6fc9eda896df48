#include "Tessarine/foundation/AttributedStringDrawing.h"

#include "platform/imaging/QColorBridge.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace Tessarine {

void draw(QPainter &painter, const QString &text, const TextAttributes &attributes, const QRectF &rect, int options)
{
    painter.save();
    if (attributes.font)
        painter.setFont(*attributes.font);
    painter.setPen(platform::imaging::toQColor(attributes.foregroundColor));
    painter.drawText(rect, options | int(attributes.alignment), text);
    painter.restore();
}

void drawCenteredIn(QPainter &painter, const QString &text, const TextAttributes &attributes, const QRectF &rect)
{
    const QFontMetricsF metrics(attributes.font.value_or(painter.font()));
    const QSizeF size = metrics.boundingRect(QRectF(QPointF(0, 0), rect.size()), Qt::TextWordWrap, text).size();
    const QRectF centred(rect.x() + (rect.width() - size.width()) / 2,
                         rect.y() + std::ceil((rect.height() - size.height()) / 2), size.width(), size.height());
    draw(painter, text, attributes, centred, Qt::TextWordWrap);
}

}  // namespace Tessarine
