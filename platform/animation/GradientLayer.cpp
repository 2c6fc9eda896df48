/*
 * Keeps a gradient's properties reachable by key and paints them over the layer's bounds. The
 * setters hand their values to setValue(), with lists packed as QVariantList; assignValue()
 * unpacks that form into the members and value() packs it again, so these have to agree on the
 * form of each key. Other keys go on to Layer.
 */
#include "platform/animation/GradientLayer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace platform::animation {

void GradientLayer::setColors(const QList<QColor> &colours)
{
    QVariantList list;
    for (const QColor &colour : colours)
        list.append(colour);
    setValue("colors", list);
}

void GradientLayer::setLocations(const QList<double> &locations)
{
    QVariantList list;
    for (double location : locations)
        list.append(location);
    setValue("locations", list);
}

void GradientLayer::setStartPoint(const QPointF &point) { setValue("startPoint", point); }
void GradientLayer::setEndPoint(const QPointF &point) { setValue("endPoint", point); }
void GradientLayer::setType(Type type) { setValue("type", int(type)); }

QVariant GradientLayer::value(const QString &key) const
{
    if (key == u"colors") {
        QVariantList list;
        for (const QColor &colour : m_colors)
            list.append(colour);
        return list;
    }
    if (key == u"locations") {
        QVariantList list;
        for (double location : m_locations)
            list.append(location);
        return list;
    }
    if (key == u"startPoint") return m_startPoint;
    if (key == u"endPoint") return m_endPoint;
    if (key == u"type") return int(m_type);
    return Layer::value(key);
}

bool GradientLayer::assignValue(const QString &key, const QVariant &value)
{
    // A value that does not convert is still taken, as a default: an empty list, a null point, or
    // 0 for a location.
    if (key == u"colors") {
        m_colors.clear();
        for (const QVariant &item : value.toList())
            m_colors.append(item.value<QColor>());
    } else if (key == u"locations") {
        m_locations.clear();
        for (const QVariant &item : value.toList())
            m_locations.append(item.toDouble());
    } else if (key == u"startPoint") {
        m_startPoint = value.toPointF();
    } else if (key == u"endPoint") {
        m_endPoint = value.toPointF();
    } else if (key == u"type") {
        m_type = Type(value.toInt());
    } else {
        return Layer::assignValue(key, value);
    }
    return true;
}

bool GradientLayer::isAnimatableKey(const QString &key) const
{
    return key == u"colors" || key == u"locations" || key == u"startPoint" || key == u"endPoint"
           || Layer::isAnimatableKey(key);
}

void GradientLayer::drawInContext(QPainter &painter)
{
    if (m_colors.isEmpty())
        return;
    const QRectF area = bounds();
    // In bounds of 200 by 100 at the origin, the unit point (0.5, 1) becomes (100, 100).
    const auto inBounds = [&area](QPointF unit) {
        return QPointF(area.x() + unit.x() * area.width(), area.y() + unit.y() * area.height());
    };
    const QPointF start = inBounds(m_startPoint), end = inBounds(m_endPoint);
    QGradientStops stops;
    // Locations count only when there is one per colour; otherwise the colours are spaced evenly,
    // so three land at 0, 0.5 and 1.
    const bool useLocations = m_locations.size() == m_colors.size();
    for (qsizetype i = 0; i < m_colors.size(); ++i) {
        // A lone colour would divide by zero here, so it gets position 0 and fills the whole area.
        const double even = m_colors.size() > 1 ? double(i) / double(m_colors.size() - 1) : 0.0;
        stops.append({std::clamp(useLocations ? m_locations[i] : even, 0.0, 1.0), m_colors[i]});
    }
    // setStops() wants positions in ascending order, while locations may be given in any; the
    // stable sort keeps colours that share a position in list order.
    std::stable_sort(stops.begin(), stops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    if (m_type == Type::Radial) {
        const QPointF difference = end - start;
        // The radius is the distance between the points: from (100, 0) to (100, 100) it is 100,
        // and past it the last colour continues.
        QRadialGradient gradient(start, std::hypot(difference.x(), difference.y()));
        gradient.setStops(stops);
        painter.fillRect(area, gradient);
    } else {
        QLinearGradient gradient(start, end);
        gradient.setStops(stops);
        painter.fillRect(area, gradient);
    }
}

std::shared_ptr<Layer> GradientLayer::makePresentationCopy() const
{
    return std::make_shared<GradientLayer>(*this);
}

}  // namespace platform::animation
