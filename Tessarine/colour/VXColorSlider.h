#pragma once

#include "platform/controls/Slider.h"
#include "platform/foundation/Color.h"

namespace Tessarine {

// A slider whose track is a colour bar from a start to an end colour over a checkerboard, with a
// round knob filled with the colour at the value. The pickers retint it as the colour changes.
class VXColorSlider : public platform::controls::Slider {
    Q_OBJECT
    Q_PROPERTY(bool barInside READ barInside WRITE setBarInside)
public:
    explicit VXColorSlider(QWidget *parent = nullptr);

    const platform::foundation::Color &startColor() const { return m_startColor; }
    void setStartColor(const platform::foundation::Color &color);
    const platform::foundation::Color &endColor() const { return m_endColor; }
    void setEndColor(const platform::foundation::Color &color);
    bool barInside() const { return m_barInside; }
    // Takes effect at the next drawing; does not ask for one.
    void setBarInside(bool inside) { m_barInside = inside; }

    // Where the value lies in the range, 0 at the minimum and 1 at the maximum; 0 for an empty range.
    double fraction() const;
    // Sets the value at that fraction of the range.
    void setFraction(double fraction) { setDoubleValue(fraction * (maxValue() - minValue()) + minValue()); }
    // The colour at the value: the start colour blended towards the end colour by the fraction.
    platform::foundation::Color currentColor() const;
    // 1 on every side with the bar inside, none otherwise.
    QMarginsF alignmentRectInsets() const;

    // Bar and knob for a size, in widget coordinates (y down).
    struct Geometry {
        QRectF bounds;        // the bounds inset by 0.5
        double radius;        // half the shorter side of bounds
        double length;        // the longer side of bounds
        bool horizontal;      // a square counts as vertical
        QRectF bar;           // the rounded bar
        double barRadius;
        double startLocation;  // where the gradient's start and end colours stand
        double endLocation;
        double knobDiameter;
        // The knob's centre at a fraction of the value.
        QPointF knobCentre(double fraction) const;
    };
    static Geometry geometry(const QSizeF &size, bool barInside);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    platform::foundation::Color m_startColor;
    platform::foundation::Color m_endColor;
    bool m_barInside = true;
};

}  // namespace Tessarine
