#pragma once

#include "platform/appkit/Control.h"

#include <memory>

namespace platform::foundation {
class Timer;
}

namespace platform::controls {

// Up and down arrows that step a number between a minimum and a maximum, wrapping around when
// asked. A press on an arrow steps at once and, held, steps again after half a second and then
// ten times a second, on the program's clock (so tests move time by hand). Every step sends the
// action. The stepper is highlighted while pressed; pressedArrow() says which half.
class Stepper : public appkit::Control {
    Q_OBJECT
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double increment READ increment WRITE setIncrement)
    Q_PROPERTY(bool valueWraps READ valueWraps WRITE setValueWraps)
    Q_PROPERTY(bool autorepeat READ autorepeat WRITE setAutorepeat)
    Q_PROPERTY(double doubleValue READ doubleValue WRITE setDoubleValue)
public:
    enum class Arrow { None, Up, Down };

    static constexpr double initialRepeatDelay = 0.5;
    static constexpr double repeatInterval = 0.1;

    explicit Stepper(QWidget *parent = nullptr);
    ~Stepper() override;

    double minValue() const { return m_min; }
    void setMinValue(double value);
    double maxValue() const { return m_max; }
    void setMaxValue(double value);
    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment; }
    bool valueWraps() const { return m_wraps; }
    void setValueWraps(bool wraps) { m_wraps = wraps; }
    bool autorepeat() const { return m_autorepeat; }
    void setAutorepeat(bool repeats) { m_autorepeat = repeats; }

    // Kept between the minimum and the maximum.
    void setDoubleValue(double value);
    // One step up or down as the user would, with wrapping, sending the action.
    void step(Arrow arrow);
    Arrow pressedArrow() const { return m_pressed; }

    QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const appkit::Event &event) override;
    void mouseDragged(const appkit::Event &event) override;
    void mouseUp(const appkit::Event &event) override;
    void keyDown(const appkit::Event &event, QKeyEvent *qtEvent) override;

private:
    Arrow arrowAt(const QPointF &point) const;
    void stopRepeating();

    double m_min = 0;
    double m_max = 59;
    double m_increment = 1;
    bool m_wraps = false;
    bool m_autorepeat = true;
    Arrow m_pressed = Arrow::None;
    Arrow m_held = Arrow::None;
    std::shared_ptr<foundation::Timer> m_repeat;
};

}  // namespace platform::controls
