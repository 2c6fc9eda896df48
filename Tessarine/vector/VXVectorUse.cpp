/*
 * Places a named image from the definitions into a rectangle. The node keeps the name beside the
 * image, so a reference that finds nothing still survives saving and can be looked up again on
 * decoding. The placement has no field of its own: it lives in the base's cached bounds, which
 * drawing reads and the base archives.
 */
#include "Tessarine/vector/VXVectorUse.h"

#include "Tessarine/vector/VXLineStyle.h"
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"

#include <QPainter>

namespace Tessarine {

std::shared_ptr<VXVectorUse> VXVectorUse::fromSVG(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions)
{
    const auto reference = svgNode.attribute(QStringLiteral("xlink:href"));
    // Only references within the document count: "#logo" looks up "logo", while anything without
    // the leading # gives no node.
    if (!reference || !reference->startsWith(QLatin1Char('#')))
        return nullptr;
    std::shared_ptr<VXVectorUse> use(new VXVectorUse(svgNode, definitions));
    use->m_name = reference->mid(1);
    if (definitions.images().contains(use->m_name))
        use->m_image = definitions.images().value(use->m_name);
    if (const auto opacity = svgNode.attribute(QStringLiteral("opacity")))
        use->m_opacity = plainNumber(QStringView(*opacity));
    QList<double> placement;
    // All four numbers are needed for a placement. If one is missing the node is returned without
    // cached bounds, but with its name, image and opacity already set.
    for (const char *key : {"x", "y", "width", "height"}) {
        const auto number = pixelNumber(svgNode.attribute(QLatin1String(key)));
        if (!number)
            return use;
        placement.append(*number);
    }
    use->setCachedBounds(QRectF(placement[0], placement[1], placement[2], placement[3]));
    return use;
}

void VXVectorUse::draw(QPainter &painter, bool applyParentTransforms)
{
    if (!m_image)
        return;
    painter.save();
    concatTransform(painter, applyParentTransforms);
    // This replaces the painter's opacity and does not multiply it; the restore below brings the
    // old one back.
    if (m_opacity)
        painter.setOpacity(*m_opacity);
    // The model's y axis points down, as QPainter's does: the image stands upright as drawn.
    const QRectF placement = bounds().normalized();
    // Negative sizes have been turned round by now (x 20 with width -10 covers 10 to 20), so this
    // leaves out only empty placements.
    if (placement.width() > 0 && placement.height() > 0)
        painter.drawImage(placement, m_image->image);
    painter.restore();
}

std::shared_ptr<VXVectorNode> VXVectorUse::flattened(const std::optional<QTransform> &parentTransform)
{
    // Without an image nothing would be drawn, so the node leaves the flattened tree.
    if (!m_image)
        return nullptr;
    foldParentTransform(parentTransform);
    return shared_from_this();
}

void VXVectorUse::encode(platform::foundation::ArchiveEncoder &encoder) const
{
    VXVectorNode::encode(encoder);
    // Only the name is written, not the pixels; decoding needs definitions that hold the image.
    encoder.encodeString(QStringLiteral("name"), m_name);
    if (m_opacity)
        encoder.encodeDouble(QStringLiteral("opacity"), *m_opacity);
}

void VXVectorUse::decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions)
{
    m_name = decoder.decodeString(QStringLiteral("name"));
    // Cleared first, so that an unknown name does not leave an earlier image in place.
    m_image = std::nullopt;
    if (definitions.images().contains(m_name))
        m_image = definitions.images().value(m_name);
    m_opacity = decoder.decodeDoubleIfPresent(QStringLiteral("opacity"));
    VXVectorNode::decode(decoder, definitions);
}

}  // namespace Tessarine
