#include "Tessarine/vector/VectorPainting.h"

#include "Tessarine/colour/VXGradient.h"
#include "Tessarine/colour/VXRGBColor.h"
#include "Tessarine/foundation/PathsAndBlendModes.h"
#include "platform/imaging/QColorBridge.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <numeric>

namespace Tessarine::VectorPainting {

// QPen wants an even number of positive lengths in units of the pen width; an odd pattern
// repeats once more, as on the original platform. No usable pattern means a solid line.
QList<qreal> dashesInWidths(const QList<double> &lengths, double width)
{
    const double sum = std::accumulate(lengths.begin(), lengths.end(), 0.0);
    if (lengths.isEmpty() || !(sum > 0))
        return {};
    QList<qreal> dashes;
    // A hairline (width 0) is one device pixel wide; its dashes count in pixels.
    const double unit = width > 0 ? width : 1.0;
    for (double length : lengths) {
        if (!(length >= 0))
            return {};
        dashes.append(length / unit);
    }
    if (dashes.size() % 2 == 1)
        dashes += dashes;
    return dashes;
}

bool mapSourceOntoTarget(QPainter &painter, const QRectF &target, const QRectF &source)
{
    if (!(source.width() > 0) || !(source.height() > 0))
        return false;
    painter.translate(target.x(), target.y());
    painter.scale(target.width() / source.width(), target.height() / source.height());
    painter.translate(-source.x(), -source.y());
    return true;
}

QPen pen(const VXLineStyle &line)
{
    QPen pen(platform::imaging::toQColor(line.color.cgColor()));
    pen.setWidthF(line.width);
    pen.setCapStyle(cgLineCap(int(line.capStyle)));
    pen.setJoinStyle(cgLineJoin(int(line.joinStyle)));
    pen.setMiterLimit(10);
    if (line.dashPattern) {
        const QList<qreal> dashes = dashesInWidths(*line.dashPattern, line.width);
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
    }
    return pen;
}

void fillEvenOdd(QPainter &painter, const GraphicsPath &path, const VXRGBColor &color)
{
    painter.fillPath(path.painterPath(Qt::OddEvenFill), platform::imaging::toQColor(color.cgColor()));
}

void fillGradient(QPainter &painter, const GraphicsPath &path, const VXGradient &gradient)
{
    const auto stops = gradient.cgGradient();
    if (!stops)
        return;
    painter.save();
    clipNonZero(painter, path);
    QRectF area = path.boundingBox();
    if (gradient.transform) {
        bool invertible = false;
        const QTransform inverse = gradient.transform->inverted(&invertible);
        if (!invertible) {
            painter.restore();
            return;
        }
        painter.setWorldTransform(*gradient.transform, true);
        area = inverse.mapRect(area);
    }
    QGradient brush;
    if (gradient.type.kind() == VXGradientType::Kind::linear) {
        brush = QLinearGradient(gradient.type.start(), gradient.type.end());
    } else {
        brush = QRadialGradient(gradient.type.center(), gradient.type.radius(), gradient.type.center());
    }
    brush.setStops(*stops);
    brush.setSpread(QGradient::PadSpread);
    painter.fillRect(area, brush);
    painter.restore();
}

void clearInside(QPainter &painter, const GraphicsPath &path)
{
    painter.save();
    painter.setClipPath(path.painterPath(Qt::OddEvenFill), Qt::IntersectClip);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(path.controlPointBoundingBox(), Qt::transparent);
    painter.restore();
}

void stroke(QPainter &painter, const GraphicsPath &path, const VXLineStyle &line)
{
    painter.strokePath(path.painterPath(Qt::WindingFill), pen(line));
}

void clipNonZero(QPainter &painter, const GraphicsPath &path)
{
    painter.setClipPath(path.painterPath(Qt::WindingFill), Qt::IntersectClip);
}

}  // namespace Tessarine::VectorPainting
