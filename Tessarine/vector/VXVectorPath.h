#pragma once

#include "Tessarine/vector/VXDrawStyle.h"
#include "Tessarine/vector/VXVectorNode.h"

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

// A node made of an outline and a draw style: it fills (colour fills even-odd, gradient fills
// non-zero winding) and then strokes its outline. Every operation reads the outline through
// path(), so that nodes that compute their outline serve everywhere a stored one does.
class VXVectorPath : public VXVectorNode {
public:
    using VXVectorNode::draw;
    using VXVectorNode::node;
    using VXVectorNode::linePath;

    // The style of a path made in code: a black line of width 1, round caps and joins, no fill.
    static VXDrawStyle defaultStyle();

    explicit VXVectorPath(const GraphicsPath &path = GraphicsPath(), const VXDrawStyle &style = defaultStyle());
    // Reads "d" as path data and "style" as a draw style, then the common attributes.
    VXVectorPath(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions);

    // The outline in the node's own coordinates. Writing it leaves the modified flag alone.
    virtual GraphicsPath path() const { return m_path; }
    virtual void setPath(const GraphicsPath &path) { m_path = path; }
    const VXDrawStyle &style() const { return m_style; }
    // Every change of the style marks the node modified.
    void setStyle(const VXDrawStyle &style);

    void draw(QPainter &painter, bool applyParentTransforms) override;
    std::optional<GraphicsPath> linePath(std::optional<GraphicsPath> path,
                                         const std::optional<QTransform> &parentTransform, bool linesOnly) override;
    // None when the node draws nothing (no fill and no line).
    std::shared_ptr<VXVectorNode> flattened(const std::optional<QTransform> &parentTransform) override;
    // The box of the transformed outline, grown by half the line width and widened to whole units.
    QRectF computeBounds() override;
    std::optional<Hit> node(QPointF point, const Predicate &where, const std::optional<QTransform> &parentTransform) override;
    QString typeName() const override { return QStringLiteral("Path"); }

    // The node's keys, then "path" (the outline as path-data text) and "style".
    void encode(platform::foundation::ArchiveEncoder &encoder) const override;

protected:
    // A missing "path" gives an empty outline; a missing "style" throws ArchiveError.
    void decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions) override;

private:
    GraphicsPath m_path;
    VXDrawStyle m_style;
};

}  // namespace Tessarine
