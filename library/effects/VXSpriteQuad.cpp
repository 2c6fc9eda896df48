#include "library/effects/VXSpriteQuad.h"

#include "library/effects/VX3DRenderer.h"

#include "platform/animation/Transform3D.h"

using platform::animation::Transform3D;

namespace {

// The near plane spans an eighth of a unit per output pixel, as the export renderer's frustum.
constexpr double eighth = 0.125;

}  // namespace

VXSpriteQuad::VXSpriteQuad(double depthFactor, double sizeFactor, int width, int height)
    : m_depthFactor(depthFactor), m_sizeFactor(sizeFactor), m_width(width), m_height(height)
{
}

QSizeF VXSpriteQuad::size(const QVariantMap &sprite) const
{
    return QSizeF(VX3DRenderer::number(sprite, QStringLiteral("size.width")),
                  VX3DRenderer::number(sprite, QStringLiteral("size.height")))
        * m_sizeFactor;
}

std::array<VXPoint3D, 4> VXSpriteQuad::corners(const QVariantMap &sprite) const
{
    const auto number = [&sprite](const char *key) { return VX3DRenderer::number(sprite, QString::fromLatin1(key)); };
    const double f = m_sizeFactor;
    const QSizeF quad = size(sprite);
    const double width = quad.width(), height = quad.height();
    const double a = number("anchorPoint.x");
    const double b = number("anchorPoint.y");
    const Transform3D rotation =
        VXRotationTransform(number("rotation.x"), number("rotation.y"), number("rotation.z"));
    const VXPoint3D pivot{number("location.x") * f + width * a / 2, number("location.y") * f + height * b / 2,
                          number("location.z") * f};
    const double left = width * (-1 - a) / 2, right = width * (1 - a) / 2;
    const double lower = height * (-1 - b) / 2, upper = height * (1 - b) / 2;
    const double eye = m_depthFactor * f;
    const auto corner = [&](double u, double v) {
        const VXPoint3D turned = VXTransformPlaneVector(rotation, u, v);
        return VXPoint3D{pivot.x + turned.x, pivot.y + turned.y, pivot.z + turned.z - eye};
    };
    return {corner(left, lower), corner(left, upper), corner(right, upper), corner(right, lower)};
}

double VXSpriteQuad::nearDepth() const
{
    return m_width * 0.5 * m_depthFactor * eighth;
}

std::optional<QPointF> VXSpriteQuad::projected(const VXPoint3D &point) const
{
    const double near = nearDepth();
    const double depth = -point.z;
    if (!(depth >= near))
        return std::nullopt;
    return QPointF(point.x * near / depth / eighth + m_width * 0.5, point.y * near / depth / eighth + m_height * 0.5);
}

QTransform VXSpriteQuad::pictureToOutput(const QVariantMap &sprite) const
{
    const QSizeF quad = size(sprite);
    const std::array<VXPoint3D, 4> corner = corners(sprite);
    // The picture's point (s, t) lies at the upper left corner, s steps across and t down.
    const VXPoint3D &origin = corner[1];
    const auto step = [](const VXPoint3D &from, const VXPoint3D &to, double length) {
        return VXPoint3D{(to.x - from.x) / length, (to.y - from.y) / length, (to.z - from.z) / length};
    };
    const VXPoint3D across = step(origin, corner[2], quad.width()), down = step(origin, corner[0], quad.height());
    // projected() in homogeneous form: x = (near / eighth) * point.x / depth + width / 2, and
    // likewise y, with the depth -point.z as w.
    const double scale = nearDepth() / eighth, centreX = m_width * 0.5, centreY = m_height * 0.5;
    const auto row = [&](const VXPoint3D &p) {
        return std::array<double, 3>{scale * p.x - centreX * p.z, scale * p.y - centreY * p.z, -p.z};
    };
    const std::array<double, 3> s = row(across), t = row(down), o = row(origin);
    return QTransform(s[0], s[1], s[2], t[0], t[1], t[2], o[0], o[1], o[2]);
}
