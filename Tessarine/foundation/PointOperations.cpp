#include "Tessarine/foundation/PointOperations.h"

#include "Tessarine/foundation/GeometryOperators.h"
#include "Tessarine/foundation/ScalarOperations.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <cmath>

namespace Tessarine {

double length(const QPointF& p) { return std::hypot(p.x(), p.y()); }

double distance(const QPointF& from, const QPointF& to) { return length(to - from); }

QPointF normed(const QPointF& p)
{
    const double pointLength = length(p);
    if (pointLength == 0)
        return {0, 0};
    return p / pointLength;
}

double angle(const QPointF& p) { return std::atan2(p.y(), p.x()); }

double positiveAngleTo(const QPointF& from, const QPointF& to)
{
    // Rounding can push the cosine of parallel vectors just past +-1, where arccos has no value.
    const double cosine = std::clamp(dot(from, to) / (length(from) * length(to)), -1.0, 1.0);
    const double degrees = radians2Degree(std::acos(cosine));
    const double cross = from.x() * to.y() - from.y() * to.x();
    return cross > 0 ? degrees : 360.0 - degrees;
}

QPointF pointWithAngle(double angle, double length)
{
    return {std::cos(angle) * length, std::sin(angle) * length};
}

QPointF rotateBy(const QPointF& p, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {c * p.x() - s * p.y(), s * p.x() + c * p.y()};
}

QPointF absolute(const QPointF& p) { return {std::abs(p.x()), std::abs(p.y())}; }
double minComponent(const QPointF& p) { return std::min(p.x(), p.y()); }
double maxComponent(const QPointF& p) { return std::max(p.x(), p.y()); }

void componentMin(QPointF& p, const QPointF& other)
{
    if (other.x() < p.x())
        p.setX(other.x());
    if (other.y() < p.y())
        p.setY(other.y());
}

void componentMax(QPointF& p, const QPointF& other)
{
    if (other.x() > p.x())
        p.setX(other.x());
    if (other.y() > p.y())
        p.setY(other.y());
}

QPointF round(const QPointF& p, double precision)
{
    return {std::round(p.x() / precision) * precision, std::round(p.y() / precision) * precision};
}

QPointF inRect(const QPointF& p, const QRectF& rect)
{
    return {rect.x() + p.x() * rect.width(), rect.y() + p.y() * rect.height()};
}

QPointF relativeInRect(const QPointF& p, const QRectF& rect)
{
    return {(p.x() - rect.x()) / rect.width(), (p.y() - rect.y()) / rect.height()};
}

bool isLeftOfLine(const QPointF& p, const QPointF& from, const QPointF& to)
{
    const double rise = to.y() - from.y();
    if (rise == 0)
        return false;
    const double t = (p.y() - from.y()) / rise;
    if (t <= 0 || t >= 1)
        return false;
    return from.x() + (to.x() - from.x()) * t - p.x() > 0;
}

QRectF squareWithMargin(const QPointF& p, double margin)
{
    return {p.x() - margin, p.y() - margin, 2 * margin + 1, 2 * margin + 1};
}

QString name(const QPointF& p)
{
    return numberText(p.x()) + QLatin1Char(';') + numberText(p.y());
}

std::optional<QPointF> pointFromString(QStringView text)
{
    const auto parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    const auto x = floatFromString(parts[0].toString());
    const auto y = floatFromString(parts[1].toString());
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

std::optional<QByteArray> data(const QPointF& p)
{
    using platform::foundation::PropertyList;
    return PropertyList::write(QVariantList{p.x(), p.y()}, PropertyList::Format::Binary);
}

std::optional<QPointF> pointFromData(const QByteArray& data)
{
    const std::optional<QVariant> value = platform::foundation::PropertyList::read(data);
    if (!value || value->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = value->toList();
    if (list.size() != 2)
        return std::nullopt;
    const auto isNumber = [](const QVariant& v) {
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong;
    };
    if (!isNumber(list[0]) || !isNumber(list[1]))
        return std::nullopt;
    return QPointF(list[0].toDouble(), list[1].toDouble());
}

} // namespace Tessarine
