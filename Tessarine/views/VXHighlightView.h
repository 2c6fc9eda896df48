#pragma once

#include "platform/animation/TimingFunction.h"
#include "platform/appkit/View.h"

#include <QPainterPath>

#include <memory>

namespace platform::animation {
class ShapeLayer;
}

namespace Tessarine {

// A see-through overlay that dims everything but a circle around a rectangle of interest: the
// circle closes in from the whole view onto the rectangle (0.6 s), holds (1.5 s) and opens out
// again (0.3 s). Each sequence carries an identifier, and a step of an older sequence that
// arrives late is ignored. Presses on the overlay itself reach the views below it; its subviews
// take their own. The dimming is one even-odd shape layer over the view's own layer.
// Main thread only.
class VXHighlightView : public platform::appkit::View {
    Q_OBJECT
public:
    enum class Phase { none = 0, hidden = 1, closingIn = 2, staying = 3, fadingOut = 4 };

    explicit VXHighlightView(QWidget *parent = nullptr);
    ~VXHighlightView() override;

    // Starts a new sequence spotlighting the rectangle (view coordinates); a running one stops
    // advancing.
    void highlight(const QRectF &rect);

    platform::animation::ShapeLayer &shapeLayer() const { return *m_shapeLayer; }
    QRectF showRect() const { return m_showRect; }
    Phase phase() const { return m_phase; }
    qint64 currentId() const { return m_currentId; }

    // The bounds with the circle through the rectangle's corners cut out (by the even-odd rule).
    QPainterPath coverPath(const QRectF &rect) const;

    // The end of the hold: moves to fading out when the information is the identifier (a whole
    // number) of the running sequence.
    void stayingDone(const QVariant &userInfo);

    QWidget *hitTest(const QPointF &point) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setPhase(Phase phase, qint64 identifier);
    void animatePath(const QRectF &target, double duration, const platform::animation::TimingFunction &timing,
                     const QColor &fill, std::function<void()> completion);

    std::shared_ptr<platform::animation::ShapeLayer> m_shapeLayer;
    QRectF m_showRect;
    Phase m_phase = Phase::none;
    qint64 m_currentId = 0;
};

}  // namespace Tessarine
