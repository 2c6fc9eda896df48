#pragma once

#include <QImage>

class QPainter;

namespace platform::animation {

class Layer;

// Draws layer trees with QPainter. Each flat layer is drawn through the projective transform of
// its accumulated matrix; sublayers go back to front by z position, and the planes inside a
// 3D context (a TransformLayer) back to front by their depth. Masks, shadows and opacity of
// layers with sublayers are composed in offscreen images in device space. The painter is
// expected to have the default window and viewport. Image contents are drawn fastest into a
// QImage of premultiplied ARGB32 (straight into its pixels, on several threads); a view draws
// its layer tree into such an image and then shows the image.
class LayerRenderer {
public:
    // Draws the layer in its bounds coordinates under the painter's current transform.
    static void render(Layer &layer, QPainter &painter);
    // The layer's bounds drawn into a new image of bounds size times scale (transparent where
    // nothing is drawn).
    static QImage renderToImage(Layer &layer, double scale = 1);
};

}  // namespace platform::animation
