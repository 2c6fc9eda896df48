/*
 * Paints, measures, hit-tests, flattens and archives a node made of an outline and a style.
 * Flattening folds the parent's transform into the node's own, and the bounds apply that own
 * transform alone, so measuring expects a flattened node. Hit tests start from those bounds and
 * then test the outline itself. The geometry comes from path() throughout, so a subclass that
 * overrides it changes what is drawn, measured, hit and saved.
 */
#include "Tessarine/vector/VXVectorPath.h"

#include "Tessarine/vector/SVGPathData.h"
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "Tessarine/vector/VectorPainting.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/Log.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tessarine {

VXDrawStyle VXVectorPath::defaultStyle()
{
    return VXDrawStyle{VXLineStyle{VXRGBColor::black(), 1.0, LineCap::round, LineJoin::round, std::nullopt},
                       VXFillStyle::none()};
}

VXVectorPath::VXVectorPath(const GraphicsPath &path, const VXDrawStyle &style) : m_path(path), m_style(style) {}

VXVectorPath::VXVectorPath(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions)
    : VXVectorNode(svgNode, definitions),
      m_path(svgPath(svgNode.attribute(QStringLiteral("d")).value_or(QString()))),
      m_style(VXDrawStyle::fromSVGStyle(svgNode.attribute(QStringLiteral("style")), definitions))
{
}

void VXVectorPath::setStyle(const VXDrawStyle &style)
{
    m_style = style;
    // Marked after the style is stored, so whoever is told of the change already reads the new
    // style.
    setModified(true);
}

void VXVectorPath::draw(QPainter &painter, bool applyParentTransforms)
{
    painter.save();
    concatTransform(painter, applyParentTransforms);
    const VXDrawStyle style = m_style;
    const GraphicsPath outline = path();
    switch (style.fillStyle.kind()) {
    case VXFillStyle::Kind::color:
        VectorPainting::fillEvenOdd(painter, outline, *style.fillStyle.colorValue());
        break;
    case VXFillStyle::Kind::gradient:
        VectorPainting::fillGradient(painter, outline, *style.fillStyle.gradientValue());
        break;
    case VXFillStyle::Kind::none:
        break;
    case VXFillStyle::Kind::clear:
        VectorPainting::clearInside(painter, outline);
        break;
    }
    // The line goes on after the fill; its inner half lies inside the outline and would otherwise
    // be covered or cleared.
    if (style.lineStyle)
        VectorPainting::stroke(painter, outline, *style.lineStyle);
    painter.restore();
}

std::optional<GraphicsPath> VXVectorPath::linePath(std::optional<GraphicsPath> result, const std::optional<QTransform> &,
                                                   bool linesOnly)
{
    if (linesOnly && !m_style.lineStyle)
        return result;
    // A path is created only once there is an outline to add, so a caller that gets none knows
    // that nothing was found.
    if (!result)
        result = GraphicsPath();
    result->addPath(path(), drawingTransform());
    return result;
}

std::shared_ptr<VXVectorNode> VXVectorPath::flattened(const std::optional<QTransform> &parentTransform)
{
    // A clear fill counts as drawing, because it erases what lies beneath. The test comes before
    // folding, so a dropped node keeps its transform.
    if (m_style.fillStyle.kind() == VXFillStyle::Kind::none && !m_style.lineStyle)
        return nullptr;
    // The node itself is changed and returned, not a copy; a second call with the same parent
    // transform would fold it in twice.
    foldParentTransform(parentTransform);
    setFlattened(true);
    return shared_from_this();
}

QRectF VXVectorPath::computeBounds()
{
    if (!isFlattened())
        platform::foundation::Log::warning(QStringLiteral("Trying to get bounds while not flattened!!!"));
    double halfWidth = m_style.lineStyle ? m_style.lineStyle->width / 2 : 0;
    GraphicsPath outline = path();
    if (transform()) {
        outline = outline.transformed(*transform());
        const QSizeF factors = scaleFactors(*transform());
        // The larger axis scale is used for both directions, so the box is never too small for the
        // line: width 2 scaled by 3 and 1 gives a margin of 3 on every side.
        halfWidth *= std::max(factors.width(), factors.height());
    }
    const QRectF box = outline.boundingBox().adjusted(-halfWidth, -halfWidth, halfWidth, halfWidth);
    const double x = std::floor(box.left());
    const double y = std::floor(box.top());
    // The size is counted from the floored corner, so the far edge stays covered: left 1.5 and
    // width 2.2 give x 1 and width 3, reaching 4 where the box ends at 3.7.
    return QRectF(x, y, std::ceil(box.width() + box.left() - x), std::ceil(box.height() + box.top() - y));
}

std::optional<VXVectorNode::Hit> VXVectorPath::node(QPointF point, const Predicate &where,
                                                    const std::optional<QTransform> &)
{
    if (!rectContainsPoint(bounds(), point))
        return std::nullopt;
    // Even-odd leaves holes open to nodes behind. Only the outline's inside counts, so the outer
    // half of a line is not hit.
    if (!path().transformed(drawingTransform()).contains(point, Qt::OddEvenFill))
        return std::nullopt;
    if (where && !where(*this))
        return std::nullopt;
    return Hit{shared_from_this(), VXIndexPath()};
}

void VXVectorPath::encode(platform::foundation::ArchiveEncoder &encoder) const
{
    VXVectorNode::encode(encoder);
    encoder.encodeString(QStringLiteral("path"), svgPathString(path()));
    encoder.encodeObject(QStringLiteral("style"), [&](platform::foundation::ArchiveEncoder &nested) { m_style.encode(nested); });
}

void VXVectorPath::decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions)
{
    const auto text = decoder.decodeStringIfPresent(QStringLiteral("path"));
    // Assigned directly and not through setPath(), whose override in a subclass could replace
    // geometry it has already decoded.
    m_path = text ? svgPath(*text) : GraphicsPath();
    m_style = VXDrawStyle::decode(decoder.decodeObject(QStringLiteral("style")));
    VXVectorNode::decode(decoder, definitions);
}

}  // namespace Tessarine
