#pragma once

#include "library/effects/VX3DRenderer.h"
#include "platform/animation/Transform3D.h"

#include <memory>

namespace platform::scene {
class Node;
}

// Turns each sprite into a node of a 3D scene seen by a 60-degree camera and logs each sprite
// description; its image is the background unchanged (the scene is built, not drawn).
class VX3DSceneRenderer : public VX3DRenderer {
public:
    // The sprite's node, placed by transformForSprite() (its translation is the position).
    std::shared_ptr<platform::scene::Node> nodeForSprite(const QVariantMap &sprite, unsigned index) const;
    // A plane stood up (its y axis along the scene's z), moved by minus the anchor point, turned
    // about x, then y, then z, and moved to the location with y and z swapped; later sprites of
    // equal depth lie slightly nearer the camera.
    static platform::animation::Transform3D transformForSprite(const QVariantMap &sprite, unsigned index);

    platform::imaging::Image imageWithSize(const QSizeF &size, const platform::imaging::Image &background,
        bool isPreview) override;
};
