#pragma once

#include "platform/animation/Transform3D.h"

#include <QPointF>
#include <QTransform>

#include <optional>

namespace platform::animation {

class Layer;

// The matrices that place layers, shared by conversion, hit testing and drawing.
namespace layerGeometry {

// From the layer's bounds coordinates into its superlayer's, before the superlayer's sublayer
// transform: anchor point to the origin, the layer's transform, then position and z position.
Transform3D placementMatrix(const Layer &layer);
// The layer's sublayer transform acting about its anchor point (identity when it has none).
Transform3D sublayerMatrix(const Layer &layer);

// Maps a point of the plane z = 0 through the matrix; nothing when it lands at or behind the eye.
std::optional<QPointF> projectPoint(const QPointF &point, const Transform3D &matrix);
// The point of the plane z = 0 that the matrix takes to the given point of the target plane:
// the intersection of the line of sight with the plane. Nothing when the plane is seen edge-on
// or the point lies behind the eye.
std::optional<QPointF> unprojectPoint(const QPointF &point, const Transform3D &matrix);
// Depth (z after the perspective division) of a plane point through the matrix.
double depthAt(const QPointF &point, const Transform3D &matrix);

// The homography from the layer's bounds coordinates into the plane of space, an ancestor that
// flattens its sublayers (or null: the space the tree's root is placed in).
QTransform homographyToSpace(const Layer &layer, const Layer *space);
// The nearest flattening layer that holds both (or null when they are in different trees).
const Layer *commonSpace(const Layer &a, const Layer &b);

}  // namespace layerGeometry
}  // namespace platform::animation
