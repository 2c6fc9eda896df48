#pragma once

#include "library/effects/VX3DRenderer.h"

// The renderer of a scene whose holders are not scene nodes: the scene adds nothing to the
// picture, so the picture is the background as given.
class LMSceneKitRenderer : public VX3DRenderer {
public:
    platform::imaging::Image imageWithSize(const QSizeF &size, const platform::imaging::Image &background,
                                           bool isPreview) override;
};
