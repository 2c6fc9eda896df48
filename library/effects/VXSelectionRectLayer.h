#pragma once

#include "platform/animation/Layer.h"
#include "platform/animation/LayerDelegate.h"

#include <QString>

#include <memory>

namespace platform::animation {
class TextLayer;
}
namespace platform::foundation {
class Timer;
}

// A selection frame along the layer's own bounds in one of four styles, by default an animated
// black-and-yellow dashed band; optionally a centred subtitle. The layer draws itself (it is
// its own delegate) and never animates its own property changes. Main thread only.
class VXSelectionRectLayer : public platform::animation::Layer, public platform::animation::LayerDelegate {
public:
    // A value outside these draws the thin line.
    enum class SelectionStyle {
        // A black band 10 wide, yellow dashes 10 on 10 over it, moving one unit per 0.05 s.
        DashedBand,
        // Black, white and black lines (5, 3, 1 wide) 2.5 inside the edge.
        TripleLine,
        // A white line with a soft blue glow 5 inside the edge, and a circle in the centred square.
        GlowingLine,
        // A thin black and white line 1.5 inside the edge.
        ThinLine,
    };

    VXSelectionRectLayer();
    ~VXSelectionRectLayer() override;

    void setBounds(const QRectF &bounds) override;
    // Also stops the dash animation.
    void removeFromSuperlayer() override;
    void drawLayer(platform::animation::Layer &layer, QPainter &painter) override;
    // No key is animated.
    std::shared_ptr<platform::animation::Animation> actionForKey(const QString &key) override;

    bool animate() const { return m_animateTimer != nullptr; }
    // Starts or stops the dash timer; setting the current value changes nothing.
    void setAnimate(bool animate);
    // One step of the dashes: the phase runs 1 to 20 and round again.
    void updateAnimation();
    double linePhase() const { return m_linePhase; }

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);

    // Stored for callers; drawing does not use it.
    QRectF imageArea() const { return m_imageArea; }
    void setImageArea(const QRectF &area) { m_imageArea = area; }

    // The subtitle's text; null without a subtitle. A null string removes the subtitle layer.
    QString subTitle() const;
    void setSubTitle(const QString &subTitle);
    std::shared_ptr<platform::animation::TextLayer> textLayer() const { return m_textLayer; }

private:
    double m_linePhase = 0;
    std::shared_ptr<platform::foundation::Timer> m_animateTimer;
    SelectionStyle m_selectionStyle = SelectionStyle::DashedBand;
    QRectF m_imageArea;
    std::shared_ptr<platform::animation::TextLayer> m_textLayer;
};
