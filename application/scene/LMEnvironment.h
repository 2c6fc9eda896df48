#pragma once

#include "platform/imaging/Image.h"

#include <QColorSpace>
#include <QImage>

#include <memory>

namespace platform::scene {
class Camera;
class Node;
class Scene;
}  // namespace platform::scene

// The scene a document's canvas is shown over, and what its holders need from it. The scene's
// units are canvas heights: the canvas is the rectangle (0, 0) to (ratio, 1) in the plane z = 0
// and the perspective camera looks down at its centre with the canvas's vertical field of view,
// so that the canvas exactly fills the view's height. The environment keeps the camera there as
// ratio and field of view change.
//
// A texture holds rendered pixels (premultiplied, the recipe's pixel size, top row first): the
// canvas is drawn again on every frame of a drag, and rendering recipes with blurred shadows that
// often is out of reach, so the recipe is rendered once, here. The conversions touch no shared
// mutable state and may run on the holders' render threads; the camera is main thread only.
class LMEnvironment {
public:
    // A new empty scene and ratio 1.
    LMEnvironment();
    LMEnvironment(std::shared_ptr<platform::scene::Scene> scene, double ratio);
    virtual ~LMEnvironment();
    LMEnvironment(const LMEnvironment &) = delete;
    LMEnvironment &operator=(const LMEnvironment &) = delete;

    // The environment holders use when none was given.
    static LMEnvironment &standard();

    double ratio() const { return m_ratio; }
    void setRatio(double ratio);
    // Vertical, in degrees.
    double fieldOfView() const { return m_fieldOfView; }
    void setFieldOfView(double degrees);

    std::shared_ptr<platform::scene::Scene> scene() const { return m_scene; }
    std::shared_ptr<platform::scene::Camera> camera() const { return m_camera; }
    std::shared_ptr<platform::scene::Node> cameraNode() const { return m_cameraNode; }
    std::shared_ptr<platform::scene::Node> placeholderBaseNode() const { return m_placeholderBaseNode; }

    // The recipe rendered from its extent's origin; a null image for a null or endless recipe.
    // The colour space converts the pixels when both it and the rendering have one.
    virtual QImage textureWithCiImage(const platform::imaging::Image &image, const QColorSpace &colorSpace) const;
    // A recipe of the texture's pixels starting at (0, 0), tagged with the colour space, sRGB
    // when none is given; null for a null texture.
    static platform::imaging::Image ciImageWithTexture(const QImage &texture, const QColorSpace &colorSpace);

private:
    void placeCamera();

    std::shared_ptr<platform::scene::Scene> m_scene;
    std::shared_ptr<platform::scene::Camera> m_camera;
    std::shared_ptr<platform::scene::Node> m_cameraNode;
    std::shared_ptr<platform::scene::Node> m_placeholderBaseNode;
    double m_ratio = 1;
    double m_fieldOfView = 60;
};
