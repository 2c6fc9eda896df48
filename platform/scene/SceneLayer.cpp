/*
 * Draws a scene's background and maps scene points into the layer through the point of view's
 * camera. Replacing the scene or the point of view requests a new frame.
 */
#include "platform/scene/SceneLayer.h"

#include "platform/animation/AnimationScheduler.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <QPainter>

namespace platform::scene {

void SceneLayer::setScene(std::shared_ptr<Scene> scene)
{
    m_scene = std::move(scene);
    animation::AnimationScheduler::shared().setNeedsFrame();
}

void SceneLayer::setPointOfView(std::shared_ptr<Node> node)
{
    m_pointOfView = std::move(node);
    animation::AnimationScheduler::shared().setNeedsFrame();
}

std::optional<QPointF> SceneLayer::projectPoint(const Vector3 &scenePoint) const
{
    if (!m_pointOfView || !m_pointOfView->camera())
        return std::nullopt;
    // Nodes have positions but no rotation, so a subtraction is enough to reach camera space.
    const Vector3 relative = scenePoint - m_pointOfView->worldPosition();
    const auto inView = m_pointOfView->camera()->projectPoint(relative, bounds().size());
    if (!inView)
        return std::nullopt;
    // The camera measures from the view's corner, so the origin of the bounds is added back.
    return *inView + bounds().topLeft();
}

void SceneLayer::drawInContext(QPainter &painter)
{
    if (!m_scene)
        return;
    const QImage background = m_scene->backgroundContents();
    if (background.isNull())
        return;
    painter.drawImage(bounds(), background);
}

std::shared_ptr<animation::Layer> SceneLayer::makePresentationCopy() const
{
    // The copy shares the scene and the point of view rather than duplicating them.
    return std::make_shared<SceneLayer>(*this);
}

}  // namespace platform::scene
