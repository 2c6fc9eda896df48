#pragma once

#include "Tessarine/vector/VXVectorPath.h"

namespace Tessarine {

// A path node whose outline is an axis-aligned rectangle, read from an SVG "rect" element
// ("x", "y", "width", "height"; corners are always square). The outline is computed from the
// rectangle on every read of path().
class VXVectorRect : public VXVectorPath {
public:
    VXVectorRect() = default;
    // The path node's attributes, then the four numbers; a number that is not plain counts as 0.
    VXVectorRect(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions);

    const QRectF &rect() const { return m_rect; }
    void setRect(const QRectF &rect) { m_rect = rect; }

    // A new path holding one closed rectangle.
    GraphicsPath path() const override;
    // The rectangle becomes the box of the path's points (control points included); the node's
    // transform is dropped, and with it the bounds the old outline gave.
    void setPath(const GraphicsPath &path) override;
    QString typeName() const override { return QStringLiteral("Rect"); }

    // The path node's keys, then "rect".
    void encode(platform::foundation::ArchiveEncoder &encoder) const override;

protected:
    void decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions) override;

private:
    QRectF m_rect{0, 0, 0, 0};
};

}  // namespace Tessarine
