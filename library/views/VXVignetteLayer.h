#pragma once

#include "platform/animation/Layer.h"
#include "platform/foundation/Color.h"

#include <QGradientStops>

// An elliptical vignette filling the layer: clear inside the start radius, darkening to the
// colour at the end radius and beyond. Radii are fractions of half the longer side; the circle
// is squeezed into the ellipse that fits the bounds. Redrawn whenever the bounds change.
class VXVignetteLayer : public platform::animation::Layer {
public:
    VXVignetteLayer(const platform::foundation::Color &color, double startRadius, double endRadius);
    VXVignetteLayer(const VXVignetteLayer &other) = default;

    double startRadius() const { return m_startRadius; }
    double endRadius() const { return m_endRadius; }
    // Transparent black at 0, the colour at a twentieth of its strength at 0.1, the colour at 1.
    const QGradientStops &stops() const { return m_stops; }

    void drawInContext(QPainter &painter) override;

protected:
    std::shared_ptr<platform::animation::Layer> makePresentationCopy() const override;

private:
    double m_startRadius;
    double m_endRadius;
    QGradientStops m_stops;
};
