#pragma once

#include "Tessarine/vector/VXVectorPath.h"

namespace Tessarine {

// A path node whose outline is an axis-aligned ellipse, read from an SVG "ellipse" or "circle"
// element: centre ("cx", "cy") and radii ("r" when it is a plain number, else "rx" and "ry").
// The outline is computed on every read of path().
class VXVectorEllipse : public VXVectorPath {
public:
    VXVectorEllipse() = default;
    VXVectorEllipse(const VXXMLNode &svgNode, const VXVectorDefinitions &definitions);

    QPointF center() const { return m_center; }
    void setCenter(QPointF center) { m_center = center; }
    // Half the axes: width horizontal, height vertical.
    QSizeF radii() const { return m_radii; }
    void setRadii(QSizeF radii) { m_radii = radii; }

    // A new path holding the ellipse.
    GraphicsPath path() const override;
    // The ellipse becomes the one inscribed in the box of the path's points (control points
    // included); the node's transform is dropped, and with it the bounds the old outline gave.
    void setPath(const GraphicsPath &path) override;
    QString typeName() const override { return QStringLiteral("Ellipse"); }

    // The path node's keys, then "center" and "radii".
    void encode(platform::foundation::ArchiveEncoder &encoder) const override;

protected:
    void decode(const platform::foundation::ArchiveDecoder &decoder, const VXVectorDefinitions &definitions) override;

private:
    QPointF m_center{0, 0};
    QSizeF m_radii{0, 0};
};

}  // namespace Tessarine
