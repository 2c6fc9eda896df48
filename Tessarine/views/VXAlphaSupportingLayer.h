#pragma once

#include "platform/animation/Layer.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Image.h"

#include <memory>

class QPaintDevice;

namespace Tessarine {

// A layer that draws an image recipe filling its bounds and takes a hit only where its rendering
// (its own drawing, background, border and sublayers) is opaque enough: the alpha at the point
// must exceed 79 of 255, so clicks on transparent parts reach what lies below. Subclasses that
// draw their own content inherit the hit test. Main thread only.
class VXAlphaSupportingLayer : public platform::animation::Layer {
public:
    VXAlphaSupportingLayer() = default;
    // The copy-from-layer form takes the other layer's properties but none of this class's fields.
    explicit VXAlphaSupportingLayer(const platform::animation::Layer &other) : Layer(other) {}
    VXAlphaSupportingLayer(const VXAlphaSupportingLayer &other) : Layer(other) {}

    platform::imaging::Image ciImage() const { return m_ciImage; }
    void setCiImage(const platform::imaging::Image &image);
    // Kept for the layer's owner; the hit test does not consult it.
    bool allowHittesting() const { return m_allowHittesting; }
    void setAllowHittesting(bool allow) { m_allowHittesting = allow; }
    // The rendering context last made for drawing, kept while drawing goes to the same target.
    std::shared_ptr<const platform::imaging::Context> ciContext() const { return m_ciContext; }

    // Draws the image, when there is one, over its whole extent into the bounds.
    void drawInContext(QPainter &painter) override;
    Layer *hitTest(const QPointF &pointInSuperlayer) override;
    // The alpha (0 to 255) of the layer's rendering at a point of its own coordinates.
    int alpha(const QPointF &point);

protected:
    std::shared_ptr<Layer> makePresentationCopy() const override;

private:
    platform::imaging::Image m_ciImage;
    std::shared_ptr<const platform::imaging::Context> m_ciContext;
    // Only compared, never followed: the device the context was made for.
    const QPaintDevice *m_lastContext = nullptr;
    bool m_allowHittesting = true;
};

}  // namespace Tessarine
