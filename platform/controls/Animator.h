#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace platform::controls {

// Changes a widget's geometry or look over the duration of the current animation group
// (AnimationContext) on the injectable clock, instead of at once: the frame (also a top-level
// window's frame), its origin or size alone, its maximum width or height, a view's alpha, and a
// clip view's bounds origin (the scroll position). With a duration of 0 the change is made at once.
//
// A new change of a property replaces a running animation of the same property, which then
// counts as ended for its group; the new animation starts from the value shown at that moment.
// Frames are whole pixels on the way and exactly the asked frame at the end. Main thread only.
class Animator {
public:
    explicit Animator(QWidget *target) : m_target(target) {}

    void setFrame(const QRectF &frame);
    void setFrameOrigin(const QPointF &origin);
    void setFrameSize(const QSizeF &size);
    // Only for views (platform::appkit::View).
    void setAlphaValue(double alpha);
    // Only for clip views.
    void setBoundsOrigin(const QPointF &origin);
    // The largest width or height a layout may give the widget.
    void setMaximumLength(Qt::Orientation orientation, double length);

    // The frame a running animation moves to, or the current frame when none runs.
    static QRectF targetFrame(const QWidget *widget);
    static bool isAnimating(const QWidget *widget);

    // How long a window takes to change from one frame to another when animated: 0.2 s for
    // every 150 pixels that its farthest-moving edge travels.
    static double resizeTime(const QRectF &from, const QRectF &to);

private:
    QPointer<QWidget> m_target;
};

}  // namespace platform::controls
