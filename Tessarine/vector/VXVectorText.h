#pragma once

#include "Tessarine/vector/VXVectorFontStyle.h"
#include "Tessarine/vector/VXVectorNode.h"

namespace Tessarine {

// One line of text read from an SVG "text" element: the characters directly inside it, the
// start of its baseline ("x", "y") and a font style. A text has no outline: it is never measured
// (its bounds are the base's) and hit tests pass through it.
class VXVectorText : public VXVectorNode {
public:
    using VXVectorNode::draw;

    VXVectorText() = default;
    VXVectorText(const QString &text, const VXVectorFontStyle &fontStyle, QPointF position);

    // The text of an element named exactly "text" that holds character data; none otherwise.
    static std::shared_ptr<VXVectorText> fromSVG(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions);

    const QString &text() const { return m_text; }
    const VXVectorFontStyle &fontStyle() const { return m_fontStyle; }
    QPointF position() const { return m_position; }

    // Draws the glyphs upright with their baseline starting at the position; the node's own clip
    // is not applied.
    void draw(QPainter &painter, bool applyParentTransforms) override;
    // Folds the parent's transform into the node's own; the geometry stays as it is.
    std::shared_ptr<VXVectorNode> flattened(const std::optional<QTransform> &parentTransform) override;
    QString typeName() const override { return QStringLiteral("Text"); }

    // The node's keys, then "text", "fontStyle" and "position".
    void encode(platform::foundation::ArchiveEncoder &encoder) const override;

protected:
    void decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions) override;

private:
    VXVectorText(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions);

    QString m_text;
    VXVectorFontStyle m_fontStyle;
    QPointF m_position{0, 0};
};

}  // namespace Tessarine
