#pragma once

#include "library/filters/VXFilter.h"

#include <memory>

namespace platform::animation {
class Layer;
}

// Lays inputImage over its background, which shows softened (a Gaussian blur of inputRadius, or
// with useDistortion a random displacement of that scale: frosted glass) inside a rectangle and
// as it is outside. The rectangle is the frame of inputLayer when one is set and still alive,
// else the image's extent, each reduced by inputMargin (left, bottom, right, top). The output
// covers the background.
class VXBlurCompositionFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXBlurCompositionFilter");
    static inline const QString marginKey = QStringLiteral("inputMargin");
    static inline const QString layerKey = QStringLiteral("inputLayer");
    static inline const QString useDistortionKey = QStringLiteral("useDistortion");
    static constexpr double defaultRadius = 10;

    static void registerClassOnce();

    VXBlurCompositionFilter();

    platform::imaging::Image outputImage() const override;

    // Held weakly: when the layer goes away the image's extent serves again.
    void setInputLayer(const std::shared_ptr<platform::animation::Layer> &layer) { m_layer = layer; }
    std::shared_ptr<platform::animation::Layer> inputLayer() const { return m_layer.lock(); }
    // The rectangle the softened background shows in.
    QRectF innerRect() const;

private:
    std::weak_ptr<platform::animation::Layer> m_layer;
};
