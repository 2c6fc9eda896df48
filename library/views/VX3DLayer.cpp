/*
 * Turns a depth factor, field of view or focal length into a perspective sublayer transform. Only
 * the depth factor is stored: setFocalLength() converts to an angle, setFov() converts that to a
 * factor, and setDepthFactor() recomputes the matrix. The getters work back from the factor.
 */
#include "library/views/VX3DLayer.h"

#include <cmath>
#include <numbers>

using platform::animation::Layer;
using platform::animation::Transform3D;

namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

}  // namespace

void VX3DLayer::setDepthFactor(double depthFactor)
{
    m_depthFactor = depthFactor;
    update3DParameter();
}

void VX3DLayer::setFixedWidth(double width)
{
    m_fixedWidth = width;
    update3DParameter();
}

double VX3DLayer::fov() const
{
    const double k = m_depthFactor;
    const double root = std::sqrt(static_cast<float>(k * k + 1));
    return 2 * (90 - degrees(std::asin(k / root)));
}

void VX3DLayer::setFov(double fovDegrees)
{
    // Cosine over sine of the half angle: 90 degrees gives 1, and 180 gives 0, for which
    // update3DParameter() sets the identity.
    setDepthFactor(std::sin(radians(90 - fovDegrees / 2)) / std::sin(radians(fovDegrees / 2)));
}

double VX3DLayer::focalLength() const
{
    return fullFrameDiagonal / (2 * std::tan(radians(fov() / 2)));
}

void VX3DLayer::setFocalLength(double millimetres)
{
    setFov(degrees(2 * std::atan(fullFrameDiagonal / (2 * millimetres))));
}

void VX3DLayer::update3DParameter()
{
    const double width = m_fixedWidth > 0 ? m_fixedWidth : (m_useHeight ? bounds().height() : bounds().width());
    // A width of 800 and a factor of 2 give a distance of 800 and an m34 of -0.00125.
    const double eyeDistance = width * 0.5 * m_depthFactor;
    Transform3D perspective;
    if (eyeDistance != 0 && std::isfinite(eyeDistance))
        perspective.m34 = -1 / eyeDistance;
    setSublayerTransform(perspective);
}

void VX3DLayer::setBounds(const QRectF &bounds)
{
    // Clears the old perspective first, so it is not in place while the base class changes the
    // bounds.
    setSublayerTransform(Transform3D::identity());
    Layer::setBounds(bounds);
    update3DParameter();
}

void VX3DLayer::resizeSublayers(const QSizeF &oldSize)
{
    if (!m_preventRelayout)
        Layer::resizeSublayers(oldSize);
}

std::shared_ptr<Layer> VX3DLayer::makePresentationCopy() const
{
    return std::make_shared<VX3DLayer>(*this);
}
