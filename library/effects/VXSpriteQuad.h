#pragma once

#include "library/compositing/ProjectionFunctions.h"

#include <QPointF>
#include <QSizeF>
#include <QTransform>
#include <QVariantMap>

#include <array>
#include <optional>

// Where a sprite of the export renderers lands: its quad, turned about its anchor as the holder's
// layer is turned on the canvas (first about x, then y, then z) and moved back by the eye's
// distance, in the space where one unit is one output pixel at the picture plane; and each
// corner's place in the output, seen from the eye at the origin looking along -z with a depth
// factor of d (the view is as wide as the output at the distance d times half its width).
class VXSpriteQuad {
public:
    // sizeFactor is half the output's width: a sprite's sizes and locations are fractions of it.
    VXSpriteQuad(double depthFactor, double sizeFactor, int width, int height);

    // The quad's size in output pixels.
    QSizeF size(const QVariantMap &sprite) const;
    // The corners: lower left, upper left, upper right, lower right.
    std::array<VXPoint3D, 4> corners(const QVariantMap &sprite) const;
    // Where a point lands in the output, in pixels from its bottom left; none for one at or
    // behind the near plane.
    std::optional<QPointF> projected(const VXPoint3D &point) const;
    // Where each point of the quad's picture lands in the output as projected() places it: the
    // point s to the right of its left edge and t down from its top (output pixels of its size).
    // The map's w is the point's distance from the eye along the view, so that it holds for
    // points at or behind the near plane too, which the device cuts off.
    QTransform pictureToOutput(const QVariantMap &sprite) const;
    // The distance from the eye to the near plane: nearer points are not drawn.
    double nearDepth() const;

private:
    double m_depthFactor;
    double m_sizeFactor;
    int m_width;
    int m_height;
};
