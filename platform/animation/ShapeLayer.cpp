#include "platform/animation/ShapeLayer.h"

#include <QPainter>

namespace platform::animation {

namespace {
QVariantList toVariantList(const QList<double> &values)
{
    QVariantList list;
    for (double value : values)
        list.append(value);
    return list;
}

QList<double> toDoubles(const QVariant &value)
{
    QList<double> list;
    for (const QVariant &item : value.toList())
        list.append(item.toDouble());
    return list;
}
}  // namespace

void ShapeLayer::setPath(const QPainterPath &path) { setValue("path", QVariant::fromValue(path)); }
void ShapeLayer::setFillColor(const QColor &colour) { setValue("fillColor", colour); }
void ShapeLayer::setFillRule(FillRule rule) { setValue("fillRule", int(rule)); }
void ShapeLayer::setStrokeColor(const QColor &colour) { setValue("strokeColor", colour); }
void ShapeLayer::setLineWidth(double width) { setValue("lineWidth", width); }
void ShapeLayer::setLineDashPattern(const QList<double> &pattern) { setValue("lineDashPattern", toVariantList(pattern)); }
void ShapeLayer::setLineDashPhase(double phase) { setValue("lineDashPhase", phase); }
void ShapeLayer::setLineCap(Qt::PenCapStyle cap) { setValue("lineCap", int(cap)); }
void ShapeLayer::setLineJoin(Qt::PenJoinStyle join) { setValue("lineJoin", int(join)); }
void ShapeLayer::setMiterLimit(double limit) { setValue("miterLimit", limit); }

QVariant ShapeLayer::value(const QString &key) const
{
    if (key == u"path") return QVariant::fromValue(m_path);
    if (key == u"fillColor") return m_fillColor;
    if (key == u"fillRule") return int(m_fillRule);
    if (key == u"strokeColor") return m_strokeColor;
    if (key == u"lineWidth") return m_lineWidth;
    if (key == u"lineDashPattern") return toVariantList(m_lineDashPattern);
    if (key == u"lineDashPhase") return m_lineDashPhase;
    if (key == u"lineCap") return int(m_lineCap);
    if (key == u"lineJoin") return int(m_lineJoin);
    if (key == u"miterLimit") return m_miterLimit;
    return Layer::value(key);
}

bool ShapeLayer::assignValue(const QString &key, const QVariant &value)
{
    if (key == u"path") m_path = value.value<QPainterPath>();
    else if (key == u"fillColor") m_fillColor = value.value<QColor>();
    else if (key == u"fillRule") m_fillRule = FillRule(value.toInt());
    else if (key == u"strokeColor") m_strokeColor = value.value<QColor>();
    else if (key == u"lineWidth") m_lineWidth = value.toDouble();
    else if (key == u"lineDashPattern") m_lineDashPattern = toDoubles(value);
    else if (key == u"lineDashPhase") m_lineDashPhase = value.toDouble();
    else if (key == u"lineCap") m_lineCap = Qt::PenCapStyle(value.toInt());
    else if (key == u"lineJoin") m_lineJoin = Qt::PenJoinStyle(value.toInt());
    else if (key == u"miterLimit") m_miterLimit = value.toDouble();
    else return Layer::assignValue(key, value);
    return true;
}

bool ShapeLayer::isAnimatableKey(const QString &key) const
{
    return key == u"path" || key == u"fillColor" || key == u"strokeColor" || key == u"lineWidth"
           || key == u"lineDashPhase" || key == u"miterLimit" || Layer::isAnimatableKey(key);
}

void ShapeLayer::drawInContext(QPainter &painter)
{
    QPainterPath path = m_path;
    path.setFillRule(m_fillRule == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    if (m_fillColor.isValid() && m_fillColor.alpha() > 0)
        painter.fillPath(path, m_fillColor);
    if (m_strokeColor.isValid() && m_strokeColor.alpha() > 0 && m_lineWidth > 0) {
        QPen pen(m_strokeColor, m_lineWidth, Qt::SolidLine, m_lineCap, m_lineJoin);
        pen.setMiterLimit(m_miterLimit);
        if (!m_lineDashPattern.isEmpty()) {
            // QPen measures dashes in line widths.
            QList<qreal> dashes;
            for (double length : m_lineDashPattern)
                dashes.append(length / m_lineWidth);
            if (dashes.size() % 2 == 1)
                dashes += dashes;
            pen.setDashPattern(dashes);
            pen.setDashOffset(m_lineDashPhase / m_lineWidth);
        }
        painter.strokePath(path, pen);
    }
}

bool ShapeLayer::containsPoint(const QPointF &point) const
{
    QPainterPath path = m_path;
    path.setFillRule(m_fillRule == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    return path.contains(point);
}

std::shared_ptr<Layer> ShapeLayer::makePresentationCopy() const
{
    return std::make_shared<ShapeLayer>(*this);
}

}  // namespace platform::animation
