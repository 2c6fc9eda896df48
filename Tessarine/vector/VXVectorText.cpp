/*
 * Draws, flattens and archives a text placed by the start of its baseline. Position and font size
 * stay in the node's own coordinates throughout; only the transform changes when the tree is
 * flattened. Drawing turns the size into points for the device at hand, so the stored style is
 * never altered.
 */
#include "Tessarine/vector/VXVectorText.h"

#include "Tessarine/colour/GeometryCoding.h"
#include "Tessarine/vector/VXLineStyle.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"

#include <QPainter>

namespace Tessarine {

// A text made this way starts without id, transform or clip, and unmodified.
VXVectorText::VXVectorText(const QString &text, const VXVectorFontStyle &fontStyle, QPointF position)
    : m_text(text), m_fontStyle(fontStyle), m_position(position)
{
}

VXVectorText::VXVectorText(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions)
    : VXVectorNode(svgNode, definitions),
      m_text(svgNode.stringValue().value_or(QString())),
      m_fontStyle(svgNode.attribute(QStringLiteral("style"))),
      m_position(pixelNumber(svgNode.attribute(QStringLiteral("x"))).value_or(0),
                 pixelNumber(svgNode.attribute(QStringLiteral("y"))).value_or(0))
{
}

std::shared_ptr<VXVectorText> VXVectorText::fromSVG(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions)
{
    // The name must match in case too. The check for character data means the constructor's empty
    // fallback is not reached from here.
    if (svgNode.name() != QLatin1String("text") || !svgNode.stringValue())
        return nullptr;
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<VXVectorText>(new VXVectorText(svgNode, definitions));
}

void VXVectorText::draw(QPainter &painter, bool applyParentTransforms)
{
    painter.save();
    concatTransform(painter, applyParentTransforms);
    // The size counts in model units whatever the resolution of the device.
    QFont font = m_fontStyle.attributes.font;
    // Points are 1/72 inch, so the device's resolution cancels out: size 12 at 96 dpi becomes 9
    // points, which again cover 12 units. Without a positive size or a device, the font keeps the
    // size it came with.
    if (m_fontStyle.size > 0 && painter.device())
        font.setPointSizeF(m_fontStyle.size * 72.0 / painter.device()->logicalDpiY());
    painter.setFont(font);
    // QPainter draws text in the pen's colour, so the text colour goes here and not into a brush.
    painter.setPen(m_fontStyle.attributes.foregroundColor);
    // The model's y axis points down, as QPainter's does: glyphs stand upright as they are drawn.
    painter.drawText(m_position, m_text);
    painter.restore();
}

std::shared_ptr<VXVectorNode> VXVectorText::flattened(const std::optional<QTransform> &parentTransform)
{
    // The node is changed in place and always kept, even when its text is empty.
    foldParentTransform(parentTransform);
    return shared_from_this();
}

void VXVectorText::encode(platform::foundation::ArchiveEncoder &encoder) const
{
    VXVectorNode::encode(encoder);
    encoder.encodeString(QStringLiteral("text"), m_text);
    // A nested object keeps the style's keys apart from those of the node, which share one object.
    encoder.encodeObject(QStringLiteral("fontStyle"),
                         [&](platform::foundation::ArchiveEncoder &nested) { m_fontStyle.encode(nested); });
    GeometryCoding::encodePoint(encoder, QStringLiteral("position"), m_position);
}

void VXVectorText::decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions)
{
    m_text = decoder.decodeString(QStringLiteral("text"));
    m_fontStyle = VXVectorFontStyle::decode(decoder.decodeObject(QStringLiteral("fontStyle")));
    m_position = GeometryCoding::decodePoint(decoder, QStringLiteral("position"));
    VXVectorNode::decode(decoder, definitions);
}

}  // namespace Tessarine
