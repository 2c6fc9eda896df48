#pragma once

#include "platform/appkit/Control.h"

class QStyleOptionSlider;

namespace platform::controls {

// A knob on a track between a minimum and a maximum, horizontal unless taller than wide. Tick
// marks divide the track evenly; with values on ticks only, every value the user picks lands on
// the nearest tick. Dragging the knob (or pressing on the track) moves the value; a continuous
// slider sends the action at every change while dragging and once more on release, any other
// slider once on release.
class Slider : public appkit::Control {
    Q_OBJECT
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double doubleValue READ doubleValue WRITE setDoubleValue)
    Q_PROPERTY(int numberOfTickMarks READ numberOfTickMarks WRITE setNumberOfTickMarks)
    Q_PROPERTY(bool allowsTickMarkValuesOnly READ allowsTickMarkValuesOnly WRITE setAllowsTickMarkValuesOnly)
public:
    explicit Slider(QWidget *parent = nullptr);

    double minValue() const { return m_min; }
    void setMinValue(double value);
    double maxValue() const { return m_max; }
    void setMaxValue(double value);
    // Kept between the minimum and the maximum (and on a tick when only ticks are allowed).
    void setDoubleValue(double value);

    int numberOfTickMarks() const { return m_ticks; }
    void setNumberOfTickMarks(int count);
    bool allowsTickMarkValuesOnly() const { return m_ticksOnly; }
    void setAllowsTickMarkValuesOnly(bool only);
    // The value of a tick; ticks run from the minimum (index 0) to the maximum.
    double tickMarkValueAtIndex(int index) const;
    double closestTickMarkValueToValue(double value) const;

    bool isVertical() const { return height() > width(); }
    // The value under a point of the track.
    double valueAtPoint(const QPointF &point) const;

    QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const appkit::Event &event) override;
    void mouseDragged(const appkit::Event &event) override;
    void mouseUp(const appkit::Event &event) override;
    void keyDown(const appkit::Event &event, QKeyEvent *qtEvent) override;

private:
    static constexpr int steps = 10000;
    QStyleOptionSlider styleOption() const;
    double constrained(double value) const;
    void userMoved(double value, bool finished);

    double m_min = 0;
    double m_max = 1;
    int m_ticks = 0;
    bool m_ticksOnly = false;
    bool m_tracking = false;
    double m_grabOffset = 0;
};

}  // namespace platform::controls
