#pragma once

#include "platform/animation/Layer.h"

#include <QSizeF>

// A container layer whose sublayers are seen in perspective: its sublayer transform is the
// identity with m34 = -1/d, the eye standing d = W x 0.5 x depthFactor in front of the layer,
// where W is the fixed width when one is set, else the layer's height (useHeight) or width.
// The depth factor can also be given as a field of view in degrees or as the focal length of a
// full-frame (36 x 24 mm) lens; the export renderer converts the same way.
//
// While the eye distance is 0 or not finite (no size yet, a field of view of 180 degrees) the
// sublayer transform stays the identity rather than holding an infinite perspective entry.
class VX3DLayer : public platform::animation::Layer {
public:
    // The diagonal of a 36 x 24 mm image.
    static constexpr double fullFrameDiagonal = 43.266615305567875;

    VX3DLayer() = default;
    VX3DLayer(const VX3DLayer &other) = default;

    double depthFactor() const { return m_depthFactor; }
    void setDepthFactor(double depthFactor);
    double fixedWidth() const { return m_fixedWidth; }
    void setFixedWidth(double width);
    // Takes effect at the next update3DParameter().
    bool useHeight() const { return m_useHeight; }
    void setUseHeight(bool useHeight) { m_useHeight = useHeight; }
    bool preventRelayout() const { return m_preventRelayout; }
    void setPreventRelayout(bool prevent) { m_preventRelayout = prevent; }

    // Degrees: the depth factor is the cotangent of half the angle.
    double fov() const;
    void setFov(double degrees);
    // Millimetres, for a full-frame image.
    double focalLength() const;
    void setFocalLength(double millimetres);

    void update3DParameter();

    // The perspective never outlives the bounds it was computed for.
    void setBounds(const QRectF &bounds) override;
    void resizeSublayers(const QSizeF &oldSize) override;

protected:
    std::shared_ptr<platform::animation::Layer> makePresentationCopy() const override;

private:
    double m_depthFactor = 2.0;
    double m_fixedWidth = 0;
    bool m_useHeight = false;
    bool m_preventRelayout = false;
};
