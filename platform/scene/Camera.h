#pragma once

#include "platform/scene/Vector3.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace platform::scene {

// A perspective camera looking down its node's negative z axis. The field of view is vertical,
// in degrees; nothing nearer than zNear or farther than zFar is seen.
class Camera {
public:
    double fieldOfView() const { return m_fieldOfView; }
    void setFieldOfView(double degrees) { m_fieldOfView = degrees; }
    double zNear() const { return m_zNear; }
    void setZNear(double distance) { m_zNear = distance; }
    double zFar() const { return m_zFar; }
    void setZFar(double distance) { m_zFar = distance; }

    // Where a point given relative to the camera lands in a view of the given size (origin top
    // left, y down); nothing outside the near and far distances.
    std::optional<QPointF> projectPoint(const Vector3 &relativeToCamera, const QSizeF &viewSize) const;

private:
    double m_fieldOfView = 60;
    double m_zNear = 1;
    double m_zFar = 100;
};

}  // namespace platform::scene
