/*
 * Keeps an ellipse as centre and radii and converts between that form and SVG attributes, outlines
 * and archive keys. path() derives the outline from the two fields, and setPath goes the other way
 * by measuring a box, so any other shape is reduced to an ellipse.
 */
#include "Tessarine/vector/VXVectorEllipse.h"

#include "Tessarine/colour/GeometryCoding.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"

namespace Tessarine {

VXVectorEllipse::VXVectorEllipse(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions)
    : VXVectorPath(svgNode, definitions)
{
    // A missing attribute or one that is no plain number counts as 0.
    const auto number = [&](const char *name) { return plainNumber(svgNode.attribute(QLatin1String(name)), 0); };
    const double cx = number("cx");
    const double cy = number("cy");
    m_center = QPointF(cx, cy);
    const auto r = svgNode.attribute(QStringLiteral("r"));
    // A readable "r" settles both radii and returns, so "rx" and "ry" are not looked at.
    if (const auto radius = r ? plainNumber(QStringView(*r)) : std::nullopt) {
        m_radii = QSizeF(*radius, *radius);
        return;
    }
    const double rx = number("rx");
    const double ry = number("ry");
    m_radii = QSizeF(rx, ry);
}

GraphicsPath VXVectorEllipse::path() const
{
    GraphicsPath outline;
    // Centre (10, 20) with radii 4 and 3 gives the rectangle at (6, 17) with width 8 and height 6.
    outline.addEllipse(QRectF(m_center.x() - m_radii.width(), m_center.y() - m_radii.height(), 2 * m_radii.width(),
                              2 * m_radii.height()));
    return outline;
}

void VXVectorEllipse::setPath(const GraphicsPath &path)
{
    // A box from (0, 0) to (10, 4) gives centre (5, 2) and radii 5 and 2.
    const QRectF box = path.controlPointBoundingBox();
    m_center = box.center();
    m_radii = box.size() / 2;
    setTransform(std::nullopt);
    setCachedBounds(std::nullopt);
}

void VXVectorEllipse::encode(platform::foundation::ArchiveEncoder &encoder) const
{
    VXVectorPath::encode(encoder);
    GeometryCoding::encodePoint(encoder, QStringLiteral("center"), m_center);
    GeometryCoding::encodeSize(encoder, QStringLiteral("radii"), m_radii);
}

void VXVectorEllipse::decode(const platform::foundation::ArchiveDecoder &decoder,
                             const VXVectorDefinitions &definitions)
{
    // Values are found by key, so reading need not follow the order of writing. The fields are set
    // before the base decodes, so path() already gives the right outline during that call.
    m_center = GeometryCoding::decodePoint(decoder, QStringLiteral("center"));
    m_radii = GeometryCoding::decodeSize(decoder, QStringLiteral("radii"));
    VXVectorPath::decode(decoder, definitions);
}

}  // namespace Tessarine
