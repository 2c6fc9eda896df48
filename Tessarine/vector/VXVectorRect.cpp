/*
 * Keeps a rectangle and builds the outline from it on demand, so everything inherited from the
 * path node follows m_rect. The outline stored in the base is not what such a node draws or saves.
 */
#include "Tessarine/vector/VXVectorRect.h"

#include "Tessarine/colour/GeometryCoding.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"

namespace Tessarine {

VXVectorRect::VXVectorRect(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions)
    : VXVectorPath(svgNode, definitions)
{
    const auto number = [&](const char *name) { return plainNumber(svgNode.attribute(QLatin1String(name)), 0); };
    const double x = number("x");
    const double y = number("y");
    const double width = number("width");
    const double height = number("height");
    m_rect = QRectF(x, y, width, height);
}

GraphicsPath VXVectorRect::path() const
{
    GraphicsPath outline;
    outline.addRect(m_rect);
    return outline;
}

void VXVectorRect::setPath(const GraphicsPath &path)
{
    // Control points can lie outside the curve: a cubic from (0,0) to (10,0) with both control
    // points at y 8 gives height 8, though the curve only reaches 6.
    m_rect = path.controlPointBoundingBox();
    setTransform(std::nullopt);
    setCachedBounds(std::nullopt);
}

void VXVectorRect::encode(platform::foundation::ArchiveEncoder &encoder) const
{
    VXVectorPath::encode(encoder);
    GeometryCoding::encodeRect(encoder, QStringLiteral("rect"), m_rect);
}

void VXVectorRect::decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions)
{
    // This key alone restores the geometry; the "path" text read by the base does not touch
    // m_rect.
    m_rect = GeometryCoding::decodeRect(decoder, QStringLiteral("rect"));
    VXVectorPath::decode(decoder, definitions);
}

}  // namespace Tessarine
