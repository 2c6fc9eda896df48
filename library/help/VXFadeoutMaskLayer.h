#pragma once

#include "platform/animation/Layer.h"

#include <QBrush>

// A mask that is opaque in the middle and fades to clear over the given lengths (in points) at
// the top (y = 0) and the bottom (y = height), so content scrolling under it dissolves at both
// edges. Redrawn whenever its bounds change, so the fades keep their length.
class VXFadeoutMaskLayer : public platform::animation::Layer {
public:
    VXFadeoutMaskLayer();
    VXFadeoutMaskLayer(const VXFadeoutMaskLayer &other) = default;

    double topFadeout() const { return m_topFadeout; }
    void setTopFadeout(double length);
    double bottomFadeout() const { return m_bottomFadeout; }
    void setBottomFadeout(double length);

    // The mask's alpha at y for a layer of that height: min(1, y / top, (height - y) / bottom),
    // a zero length giving no fade on its side. Defined for overlapping fades and a zero height.
    static double alphaAt(double y, double height, double topFadeout, double bottomFadeout);
    // The same profile as the stops of a vertical gradient over that height, black with that
    // alpha: a stop where a fade ends and where overlapping fades meet.
    static QGradientStops gradientStops(double height, double topFadeout, double bottomFadeout);

    void drawInContext(QPainter &painter) override;

protected:
    std::shared_ptr<platform::animation::Layer> makePresentationCopy() const override;

private:
    double m_topFadeout = 0.0;
    double m_bottomFadeout = 0.0;
};
