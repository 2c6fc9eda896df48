#pragma once

#include "Tessarine/vector/VXVectorEmbeddedImage.h"
#include "Tessarine/vector/VXVectorNode.h"

namespace Tessarine {

// A placed raster image, read from an SVG "use" element: "xlink:href" names an embedded image of
// the definitions by "#id", "x", "y", "width" and "height" give the rectangle it is stretched
// into (kept as the node's bounds), "opacity" an overall alpha. It references nothing but images.
class VXVectorUse : public VXVectorNode {
public:
    using VXVectorNode::draw;

    VXVectorUse() = default;

    // None when "xlink:href" is missing or does not begin with "#". An id the definitions hold no
    // image for gives a node without image; an incomplete rectangle leaves the bounds unset.
    static std::shared_ptr<VXVectorUse> fromSVG(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions);

    const std::optional<VXVectorEmbeddedImage> &image() const { return m_image; }
    // The id of the image, without "#".
    const QString &name() const { return m_name; }
    // Values outside 0 to 1 are kept as read.
    std::optional<double> opacity() const { return m_opacity; }

    // Draws the image stretched into the bounds, upright, at the opacity; nothing without image.
    void draw(QPainter &painter, bool applyParentTransforms) override;
    // None without image, so that an unresolved use drops out; otherwise the node itself with the
    // parent's transform folded in.
    std::shared_ptr<VXVectorNode> flattened(const std::optional<QTransform> &parentTransform) override;
    QString typeName() const override { return QStringLiteral("Use"); }

    // The node's keys, then "name" and, when set, "opacity". The image is not saved: reading
    // looks it up again by name in the definitions.
    void encode(platform::foundation::ArchiveEncoder &encoder) const override;

protected:
    void decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions) override;

private:
    VXVectorUse(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions) : VXVectorNode(svgNode, definitions) {}

    std::optional<VXVectorEmbeddedImage> m_image;
    QString m_name;
    std::optional<double> m_opacity;
};

}  // namespace Tessarine
