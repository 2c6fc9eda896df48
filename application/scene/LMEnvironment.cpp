/*
 * Sets up a scene with a camera node and a base node for placeholders, and converts between image
 * recipes and rendered bitmaps. Ratio and field of view both end in placeCamera(), which works out
 * the camera's position from the two stored values, so these must be set before it is called. The
 * conversions use nothing of the scene or camera.
 */
#include "application/scene/LMEnvironment.h"

#include "platform/animation/Transaction.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Extent.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <cmath>
#include <numbers>

using platform::scene::Camera;
using platform::scene::Node;
using platform::scene::Scene;

LMEnvironment::LMEnvironment() : LMEnvironment(std::make_shared<Scene>(), 1.0) {}

LMEnvironment::LMEnvironment(std::shared_ptr<Scene> scene, double ratio)
    : m_scene(scene ? std::move(scene) : std::make_shared<Scene>())
    , m_camera(std::make_shared<Camera>())
    , m_cameraNode(std::make_shared<Node>())
    , m_placeholderBaseNode(std::make_shared<Node>())
    , m_ratio(ratio)
{
    m_camera->setFieldOfView(m_fieldOfView);
    m_cameraNode->setCamera(m_camera);
    m_scene->rootNode()->addChildNode(m_cameraNode);
    m_scene->rootNode()->addChildNode(m_placeholderBaseNode);
    placeCamera();
}

LMEnvironment::~LMEnvironment() = default;

LMEnvironment &LMEnvironment::standard()
{
    static LMEnvironment environment;
    return environment;
}

void LMEnvironment::setRatio(double ratio)
{
    m_ratio = ratio;
    placeCamera();
}

void LMEnvironment::setFieldOfView(double degrees)
{
    // With actions disabled in one transaction, the new angle and the distance that belongs to it
    // take effect together and without an implicit animation.
    platform::animation::Transaction::begin();
    platform::animation::Transaction::setDisableActions(true);
    m_fieldOfView = degrees;
    m_camera->setFieldOfView(degrees);
    placeCamera();
    platform::animation::Transaction::commit();
}

// The canvas's height fills the view: the eye stands half a height over tan(fov / 2) away.
void LMEnvironment::placeCamera()
{
    // At 60 degrees the distance is 0.5 / tan(30°), about 0.866. The ratio does not enter it; it
    // only moves the eye sideways, to x = 0.75 for a ratio of 1.5.
    const double distance = 0.5 / std::tan(m_fieldOfView / 2 * std::numbers::pi / 180);
    m_cameraNode->setPosition({m_ratio * 0.5, 0.5, distance});
    // The near plane is a fixed share of the distance, so it stays well in front of the canvas at
    // any field of view.
    m_camera->setZNear(distance * 0.01);
}

QImage LMEnvironment::textureWithCiImage(const platform::imaging::Image &image, const QColorSpace &colorSpace) const
{
    if (image.isNull())
        return {};
    const QRectF extent = image.extent();
    // An image without bounds (a plain colour) has no texture; its extent's numbers stand far
    // outside any pixel rectangle.
    if (!std::isfinite(extent.width()) || !std::isfinite(extent.height()) || extent.isEmpty()
        || platform::imaging::extent::isInfinite(extent))
        return {};
    // A fractional extent grows outwards to whole pixels: one from 0.5 to 10.5 is rendered from 0
    // to 11, so no edge is cut off.
    QImage texture = platform::imaging::Context().render(image, extent.toAlignedRect());
    if (texture.isNull())
        return {};
    texture = texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (colorSpace.isValid() && texture.colorSpace().isValid() && colorSpace != texture.colorSpace())
        texture.convertToColorSpace(colorSpace);
    return texture;
}

platform::imaging::Image LMEnvironment::ciImageWithTexture(const QImage &texture, const QColorSpace &colorSpace)
{
    if (texture.isNull())
        return {};
    QImage tagged = texture;
    // This labels the pixels without converting them, unlike the step in textureWithCiImage(). The
    // label goes on a copy, so the caller's texture keeps its own.
    tagged.setColorSpace(colorSpace.isValid() ? colorSpace : QColorSpace(QColorSpace::SRgb));
    return platform::imaging::Image::fromBitmap(tagged);
}
