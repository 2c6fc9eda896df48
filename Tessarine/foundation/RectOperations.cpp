/*
 * Computes on QRectF values with the y axis growing upwards; the functions return new values and
 * keep no state of their own. minX(), maxX(), minY() and maxY() turn a possibly negative width or
 * height into ordered edges, and outSides(), round() and covering() build on them. Work on ratios,
 * placement and relative points is handed to the size and point operations. name() and
 * rectFromName() carry a rectangle to text and back.
 */
#include "Tessarine/foundation/RectOperations.h"

#include "Tessarine/foundation/PointOperations.h"
#include "Tessarine/foundation/ScalarOperations.h"
#include "Tessarine/foundation/SizeOperations.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Tessarine {

namespace {

// Takes the edges in the order left, bottom, right, top: (1, 2, 5, 9) becomes origin (1, 2) with
// size 4 by 7. Nothing is swapped, so a right edge below the left one yields a negative width.
QRectF fromEdges(double left, double bottom, double right, double top)
{
    return {left, bottom, right - left, top - bottom};
}

} // namespace

// Comparing both ends keeps the edges ordered for a negative width: x = 10 with width -4 gives
// minX 6 and maxX 10.
double minX(const QRectF& r) { return std::min(r.x(), r.x() + r.width()); }
double maxX(const QRectF& r) { return std::max(r.x(), r.x() + r.width()); }
double minY(const QRectF& r) { return std::min(r.y(), r.y() + r.height()); }
double maxY(const QRectF& r) { return std::max(r.y(), r.y() + r.height()); }
double midX(const QRectF& r) { return r.x() + r.width() / 2; }
double midY(const QRectF& r) { return r.y() + r.height() / 2; }

QPointF center(const QRectF& r) { return {midX(r), midY(r)}; }

// The parameter hides the function of the same name, so the call has to be qualified.
QRectF rectWithCenter(const QPointF& center, const QSizeF& size) { return Tessarine::center(size, center); }

// The swapped arguments select the overload that takes the size first; in the order given here the
// function would call itself.
QRectF centered(const QRectF& r, const QSizeF& size) { return centered(size, r); }

QPointF topLeft(const QRectF& r) { return {minX(r), maxY(r)}; }

// Keeps the sign of width and height, and a zero height gives an infinity or NaN rather than an
// error.
double aspectRatio(const QRectF& r) { return r.width() / r.height(); }

QRectF fitted(const QRectF& r, double ratio) { return centered(fittingRatio(r.size(), ratio), r); }

QRectF filled(const QRectF& r, double ratio) { return centered(fillingRatio(r.size(), ratio), r); }

QRectF fitted(const QRectF& r, double ratio, VXSizeAlignment aligned)
{
    return rect(fittingRatio(r.size(), ratio), r, aligned);
}

QRectF roundedUp(const QRectF& r)
{
    // Normalizing first makes x and y the minimum edges, so that floor() moves them outwards.
    const QRectF n = r.normalized();
    const double x = std::floor(n.x());
    const double y = std::floor(n.y());
    // What floor() took off the origin is added to the size before rounding, or the far edge could
    // be cut off: x = 0.5 with width 1.75 ends at 2.25, and ceil(1.75 + 0.5) = 3 reaches it where
    // ceil(1.75) = 2 would not.
    return {x, y, std::ceil(n.width() + (n.x() - x)), std::ceil(n.height() + (n.y() - y))};
}

QRectF round(const QRectF& r, double precision)
{
    // The precision must not be zero, since dividing by it and multiplying back would give NaN.
    // With 0.5, an edge at 1.3 becomes round(2.6) * 0.5 = 1.5.
    const auto snapped = [precision](double edge) { return std::round(edge / precision) * precision; };
    // Edges are snapped rather than the size, so the width can change: 0.4 to 1.6 at precision 1
    // becomes 0 to 2.
    return fromEdges(snapped(minX(r)), snapped(minY(r)), snapped(maxX(r)), snapped(maxY(r)));
}

QRectF expand(const QRectF& r, const QSizeF& by)
{
    return {minX(r) - by.width(), minY(r) - by.height(), r.width() + 2 * by.width(), r.height() + 2 * by.height()};
}

QRectF offset(const QRectF& r, const QSizeF& by) { return r.translated(by.width(), by.height()); }

QRectF translated(const QRectF& r, const QPointF& by) { return r.translated(by); }

QRectF scaled(const QRectF& r, double factor)
{
    return {r.x() * factor, r.y() * factor, r.width() * factor, r.height() * factor};
}

QRectF zoomed(const QRectF& r, const QRectF& target, double t)
{
    // Weighting both ends, instead of adding a share of the difference, gives the end values
    // exactly at t = 0 and t = 1. A t outside that range extrapolates.
    const auto mix = [t](double from, double to) { return to * t + from * (1 - t); };
    return {mix(r.x(), target.x()), mix(r.y(), target.y()), mix(r.width(), target.width()),
        mix(r.height(), target.height())};
}

QPointF pointFromRelativePoint(const QRectF& r, const QPointF& relative) { return inRect(relative, r); }

QPointF relativePointFromPoint(const QRectF& r, const QPointF& point) { return relativeInRect(point, r); }

VXSides outSides(const QRectF& r, const QRectF& other)
{
    // Each edge is tested on its own, so a rectangle that surrounds r sets all four flags.
    VXSides sides;
    if (minX(other) < minX(r))
        sides |= VXSide::minX;
    if (maxX(r) < maxX(other))
        sides |= VXSide::maxX;
    if (minY(other) < minY(r))
        sides |= VXSide::minY;
    if (maxY(r) < maxY(other))
        sides |= VXSide::maxY;
    return sides;
}

QRectF replacing(const QRectF& r, VXSides sides, const QRectF& from)
{
    return fromEdges(sides.testFlag(VXSide::minX) ? from.x() : r.x(),
        sides.testFlag(VXSide::minY) ? from.y() : r.y(),
        sides.testFlag(VXSide::maxX) ? maxX(from) : maxX(r),
        sides.testFlag(VXSide::maxY) ? maxY(from) : maxY(r));
}

QTransform transformation(const QRectF& r, const QRectF& to)
{
    return QTransform(to.width() / r.width(), 0, 0, to.height() / r.height(), minX(to) - minX(r), minY(to) - minY(r));
}

QTransform rotationAbout(const QPointF& center, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The translation is the centre minus its rotated image, which leaves the centre fixed. For
    // centre (1, 0) and a quarter turn it is (1, -1), and (2, 0) goes to (1, 1).
    return QTransform(c, s, -s, c, center.x() - (c * center.x() - s * center.y()),
        center.y() - (s * center.x() + c * center.y()));
}

QTransform rotationTransform(double angle, const QRectF& r) { return rotationAbout(center(r), angle); }

QRectF randomlyCover(const QRectF& r, double ratio, const QSizeF& minSize)
{
    QSizeF size = fillingRatio(r.size(), ratio);
    // The larger of the two factors brings both sides up to the minimum while keeping the ratio:
    // 10 by 5 with a minimum of 20 by 8 is scaled by 2 to 20 by 10. A size already large enough is
    // left alone.
    const double scale = std::max(minSize.width() / size.width(), minSize.height() / size.height());
    if (scale > 1)
        size *= scale;
    // The lowest origin at which the far edges still meet those of r; r's own origin is the
    // highest. For x = 0, width 10 and a covering width of 16, the origin lies between -6 and 0.
    const double lowestX = r.x() + r.width() - size.width();
    const double lowestY = r.y() + r.height() - size.height();
    const double u1 = randomFloat();
    const double u2 = randomFloat();
    return {lowestX + (r.x() - lowestX) * u1, lowestY + (r.y() - lowestY) * u2, size.width(), size.height()};
}

QRectF covering(const QRectF& r, const QPointF& c)
{
    // The farther edge sets the half width, so that a rectangle centred on c reaches both: for
    // edges 0 and 10 and c.x() = 3 it is 7, giving -4 to 10.
    const double dx = std::max(std::abs(c.x() - minX(r)), std::abs(c.x() - maxX(r)));
    const double dy = std::max(std::abs(c.y() - minY(r)), std::abs(c.y() - maxY(r)));
    return {c.x() - dx, c.y() - dy, 2 * dx, 2 * dy};
}

double maxDistance(const QRectF& r, const QPointF& p)
{
    const QPointF corners[] = {
        {r.x(), r.y()}, {minX(r), maxY(r)}, {maxX(r), maxY(r)}, {maxX(r), minY(r)}};
    double largest = 0;
    for (const QPointF& corner : corners)
        largest = std::max(largest, distance(p, corner));
    return largest;
}

QList<double> numberArray(const QRectF& r) { return {minX(r), minY(r), r.width(), r.height()}; }

QString name(const QRectF& r)
{
    return numberText(minX(r)) + QLatin1Char(' ') + numberText(minY(r)) + QLatin1Char(' ') + numberText(r.width())
        + QLatin1Char(' ') + numberText(r.height());
}

std::optional<QRectF> rectFromName(const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    // Splitting on an absent separator returns the whole text as one part, which is the cue to try
    // the next separator. Two spaces in a row produce an empty part and so a wrong count.
    QStringList parts = name->split(QLatin1Char(' '));
    if (parts.size() == 1)
        parts = name->split(QLatin1Char(';'));
    if (parts.size() == 1)
        parts = name->split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        // One unreadable part rejects the whole text, so "1, 2, 3, 4" fails: it splits at the
        // spaces and leaves "1," as a number.
        const auto number = floatFromString(parts[i]);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

} // namespace Tessarine
