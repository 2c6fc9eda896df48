#include "Tessarine/foundation/PathsAndBlendModes.h"

#include "Tessarine/foundation/RectOperations.h"

#include <array>

namespace Tessarine {

namespace {

// An arc in y-up degrees from start to end around the centre, joined to the current point by a
// line. Qt measures angles with y growing downwards, hence the negated angles.
void appendArc(QPainterPath& path, const QPointF& center, double radius, double startDegrees, double endDegrees)
{
    const QRectF bounds(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    path.arcTo(bounds, -startDegrees, -(endDegrees - startDegrees));
}

} // namespace

QPainterPath cgPath(const QPainterPath& path)
{
    QPainterPath copy;
    for (int index = 0; index < path.elementCount(); ++index) {
        const QPainterPath::Element element = path.elementAt(index);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            copy.moveTo(element);
            break;
        case QPainterPath::LineToElement:
            copy.lineTo(element);
            break;
        case QPainterPath::CurveToElement:
            if (index + 2 < path.elementCount()) {
                copy.cubicTo(element, path.elementAt(index + 1), path.elementAt(index + 2));
                index += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return copy;
}

QPainterPath roundedRect(const QRectF& rect, const Radii& radii)
{
    const double left = minX(rect), right = maxX(rect), bottom = minY(rect), top = maxY(rect);
    QPainterPath path;
    path.moveTo(left + radii.topLeft, top);
    if (radii.topRight > 0)
        appendArc(path, {right - radii.topRight, top - radii.topRight}, radii.topRight, 90, 0);
    else
        path.lineTo(right, top);
    if (radii.bottomRight > 0)
        appendArc(path, {right - radii.bottomRight, bottom + radii.bottomRight}, radii.bottomRight, 0, -90);
    else
        path.lineTo(right, bottom);
    if (radii.bottomLeft > 0)
        appendArc(path, {left + radii.bottomLeft, bottom + radii.bottomLeft}, radii.bottomLeft, -90, -180);
    else
        path.lineTo(left, bottom);
    if (radii.topLeft > 0)
        appendArc(path, {left + radii.topLeft, top - radii.topLeft}, radii.topLeft, -180, -270);
    else
        path.lineTo(left, top);
    path.closeSubpath();
    return path;
}

Qt::PenCapStyle cgLineCap(int rawLineCapStyle)
{
    switch (rawLineCapStyle) {
    case 1:
        return Qt::RoundCap;
    case 2:
        return Qt::SquareCap;
    default:
        return Qt::FlatCap;
    }
}

Qt::PenJoinStyle cgLineJoin(int rawLineJoinStyle)
{
    switch (rawLineJoinStyle) {
    case 1:
        return Qt::RoundJoin;
    case 2:
        return Qt::BevelJoin;
    default:
        return Qt::MiterJoin;
    }
}

BlendMode cgBlendMode(int rawCompositingOperation)
{
    using B = BlendMode;
    static constexpr std::array<BlendMode, 29> table = {B::clear, B::copy, B::normal, B::sourceIn, B::sourceOut,
        B::sourceAtop, B::destinationOver, B::destinationIn, B::destinationOut, B::destinationAtop, B::xor_,
        B::plusDarker, B::normal, B::plusLighter, B::multiply, B::screen, B::overlay, B::darken, B::lighten,
        B::colorDodge, B::colorBurn, B::softLight, B::hardLight, B::difference, B::exclusion, B::hue, B::saturation,
        B::color, B::luminosity};
    if (rawCompositingOperation < 0 || rawCompositingOperation >= int(table.size()))
        return B::normal;
    return table[size_t(rawCompositingOperation)];
}

} // namespace Tessarine
