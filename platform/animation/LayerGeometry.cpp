/*
 * Builds the matrices that carry a layer's points towards an ancestor, and maps points through
 * them. Matrices compose left to right, so the left factor acts first. placementMatrix and
 * sublayerMatrix give the two halves of one step up the tree; homographyToSpace chains such steps
 * and flattens them to plane homographies where depth ends. projectPoint and unprojectPoint go
 * through one matrix in opposite directions and answer nothing for points behind the eye.
 */
#include "platform/animation/LayerGeometry.h"

#include "platform/animation/Layer.h"

#include <cmath>
#include <unordered_set>

namespace platform::animation::layerGeometry {

namespace {
constexpr double nearestVisibleW = 1e-9;

QPointF anchorPosition(const Layer &layer)
{
    const QRectF bounds = layer.bounds();
    return {bounds.x() + layer.anchorPoint().x() * bounds.width(),
            bounds.y() + layer.anchorPoint().y() * bounds.height()};
}
}  // namespace

// With bounds (0, 0, 100, 50), anchor point (0.5, 0.5), position (200, 100) and no transform, the
// corner (0, 0) goes to (-50, -25) and then to (150, 75).
Transform3D placementMatrix(const Layer &layer)
{
    const QPointF anchor = anchorPosition(layer);
    Transform3D matrix = Transform3D::translation(-anchor.x(), -anchor.y(), -layer.anchorPointZ());
    if (!layer.transform().isIdentity())
        matrix = matrix.concatenated(layer.transform());
    return matrix.concatenated(
        Transform3D::translation(layer.position().x(), layer.position().y(), layer.zPosition()));
}

Transform3D sublayerMatrix(const Layer &layer)
{
    if (layer.sublayerTransform().isIdentity())
        return {};
    const QPointF anchor = anchorPosition(layer);
    return Transform3D::translation(-anchor.x(), -anchor.y())
        .concatenated(layer.sublayerTransform())
        .concatenated(Transform3D::translation(anchor.x(), anchor.y()));
}

std::optional<QPointF> projectPoint(const QPointF &point, const Transform3D &matrix)
{
    const auto mapped = matrix.map(point.x(), point.y());
    if (mapped.w < nearestVisibleW)
        return std::nullopt;
    return mapped.projected();
}

std::optional<QPointF> unprojectPoint(const QPointF &point, const Transform3D &matrix)
{
    bool invertible = false;
    const QTransform inverse = matrix.planeTransform().inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    const double x = point.x(), y = point.y();
    const double w = inverse.m13() * x + inverse.m23() * y + inverse.m33();
    // A w of almost zero means the line of sight runs parallel to the plane, and the divisions
    // below would overflow.
    if (std::abs(w) < 1e-300)
        return std::nullopt;
    const QPointF result((inverse.m11() * x + inverse.m21() * y + inverse.m31()) / w,
                         (inverse.m12() * x + inverse.m22() * y + inverse.m32()) / w);
    // The homography also answers for points whose line of sight meets the plane behind the eye.
    if (matrix.map(result.x(), result.y()).w < nearestVisibleW)
        return std::nullopt;
    return result;
}

// With a w of 0 there is no finite depth, so the undivided z stands in for it.
double depthAt(const QPointF &point, const Transform3D &matrix)
{
    const auto mapped = matrix.map(point.x(), point.y());
    return mapped.w != 0 ? mapped.z / mapped.w : mapped.z;
}

QTransform homographyToSpace(const Layer &layer, const Layer *space)
{
    QTransform result;
    Transform3D pending;
    bool pendingIsIdentity = true;
    for (const Layer *current = &layer; current && current != space;) {
        const Layer *superlayer = current->superlayer();
        Transform3D step = placementMatrix(*current);
        if (superlayer)
            step = step.concatenated(sublayerMatrix(*superlayer));
        pending = pendingIsIdentity ? step : pending.concatenated(step);
        pendingIsIdentity = false;
        // Inside a 3D context the depth is kept until a flattening layer is reached.
        if (!superlayer || !superlayer->preservesDepth() || superlayer == space) {
            // planeTransform drops z, so it must wait until the 3D steps are multiplied together.
            // Reaching space also forces it, or the pending steps would be lost when the loop
            // ends.
            result = result * pending.planeTransform();
            pending = {};
            pendingIsIdentity = true;
        }
        current = superlayer;
    }
    return result;
}

const Layer *commonSpace(const Layer &a, const Layer &b)
{
    std::unordered_set<const Layer *> ancestorsOfA;
    for (const Layer *layer = &a; layer; layer = layer->superlayer())
        ancestorsOfA.insert(layer);
    const Layer *common = &b;
    while (common && !ancestorsOfA.count(common))
        common = common->superlayer();
    // A depth-preserving layer does not flatten its sublayers into a plane, so the search climbs
    // on, possibly to null.
    while (common && common->preservesDepth())
        common = common->superlayer();
    return common;
}

}  // namespace platform::animation::layerGeometry
