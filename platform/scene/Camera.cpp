/*
 * Projects camera-relative points onto a view, by scaling with distance.
 */
#include "platform/scene/Camera.h"

#include <cmath>
#include <numbers>

namespace platform::scene {

std::optional<QPointF> Camera::projectPoint(const Vector3 &relativeToCamera, const QSizeF &viewSize) const
{
    const double distance = -relativeToCamera.z;
    if (distance < m_zNear || distance > m_zFar)
        return std::nullopt;
    // At 60 degrees and distance 10 half the view spans about 5.77 units, so a view 600 high gets
    // about 52 pixels per unit, used for both axes.
    const double halfHeightAtDistance = distance * std::tan(m_fieldOfView / 2 * std::numbers::pi / 180);
    const double pixelsPerUnit = viewSize.height() / 2 / halfHeightAtDistance;
    return QPointF(viewSize.width() / 2 + relativeToCamera.x * pixelsPerUnit,
                   viewSize.height() / 2 - relativeToCamera.y * pixelsPerUnit);
}

}  // namespace platform::scene
