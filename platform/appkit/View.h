#pragma once

#include "platform/animation/LayerDelegate.h"
#include "platform/appkit/ClickCounter.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/TrackingArea.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace platform::animation {
class Layer;
}

namespace platform::appkit {

// The base of our views. A view owns a root layer as big as itself: the layer's background,
// corner radius and border frame the view, drawRect() gives the layer's own contents, and
// sublayers are drawn over them. The tree is rendered into a cached premultiplied image, drawn
// again when something in it changes, and the image is what the widget paints.
//
// Mouse, scroll, gesture and key events arrive translated into Event (click counts by the
// desktop's double-click rules); tracking areas report entering, leaving and moving; key presses
// that stand for editing commands are performed by name through tryToPerform().
class View : public QWidget, private animation::LayerDelegate {
    Q_OBJECT
public:
    explicit View(QWidget *parent = nullptr);
    ~View() override;

    animation::Layer &layer() const { return *m_layer; }
    std::shared_ptr<animation::Layer> layerPointer() const { return m_layer; }
    // Installs a root layer of another class (one that redirects its sublayers, say). It takes
    // the view's frame and draws the view's content; the old root layer keeps its sublayers and
    // is let go. A null layer is refused.
    void setRootLayer(std::shared_ptr<animation::Layer> layer);

    QRectF frame() const { return QRectF(geometry()); }
    void setFrame(const QRectF &frame) { setGeometry(frame.toAlignedRect()); }
    QRectF bounds() const { return QRectF(QPointF(), QSizeF(size())); }

    // Places given from the bottom edge (y up) in view coordinates, and back.
    QPointF flipped(const QPointF &point) const;
    QRectF flipped(const QRectF &rect) const;

    // Opacity of the view's drawing, 0 to 1.
    double alphaValue() const { return m_alphaValue; }
    void setAlphaValue(double alpha);

    // Asks for drawRect() and the layer tree to be drawn again.
    void setNeedsDisplay();
    bool needsDisplay() const;

    // The size the content needs, or an invalid size when it has none.
    virtual QSizeF intrinsicContentSize() const { return {}; }
    QSize sizeHint() const override;

    // Tracking areas.
    void addTrackingArea(const TrackingArea &area);
    void removeTrackingArea(const QString &name);
    const std::vector<TrackingArea> &trackingAreas() const { return m_trackingAreas; }
    // Called when the view's size changes: the areas in the visible rectangle follow it;
    // subclasses rebuild the others here.
    virtual void updateTrackingAreas();

    // Commands by name ("moveLeft:", "copy:", …): a handler set here, else none.
    using CommandHandler = std::function<void(QObject *sender)>;
    void setCommandHandler(const QString &command, CommandHandler handler);
    virtual bool respondsToCommand(const QString &command) const;
    // Performs the command and answers true, or answers false when the view has no handler.
    virtual bool tryToPerform(const QString &command, QObject *sender);

    // Called once an interface file that made the view is fully loaded: outlets, run-time
    // attributes and bindings are in place.
    virtual void awakeFromNib() {}

    // Which widget takes a press at a point of this view (view coordinates): this view by
    // default, one of its subviews, or null to let the press through to whatever lies below this
    // view in its window. The drag and release of that press follow it there.
    virtual QWidget *hitTest(const QPointF &point);

    bool acceptsFirstResponder() const { return focusPolicy() != Qt::NoFocus; }
    void setAcceptsFirstResponder(bool accepts);
    // Whether the view shows that it has the keyboard by a ring just inside its edge. Controls do;
    // a view that shows it in its own way (a field's editor, a ring drawn around it) does not.
    bool showsFocusRing() const { return m_showsFocusRing; }
    void setShowsFocusRing(bool shows);

protected:
    // The view's own content, in view coordinates.
    virtual void drawRect(QPainter &painter, const QRectF &dirtyRect);
    // False for views that draw nothing of their own (containers): their layer then keeps no
    // picture of their bounds, which for a tall document view would be very large.
    virtual bool drawsOwnContent() const { return true; }

    virtual void mouseDown(const Event &event);
    virtual void mouseDragged(const Event &event);
    virtual void mouseUp(const Event &event);
    virtual void mouseMoved(const Event &event);
    virtual void mouseEntered(const Event &event);
    virtual void mouseExited(const Event &event);
    // The base passes the wheel on to the enclosing widget.
    virtual void scrollWheel(const Event &event);
    virtual void magnify(const Event &event);
    virtual void rotate(const Event &event);
    // Performs the key's command when there is one; otherwise the key goes to the parent.
    virtual void keyDown(const Event &event, QKeyEvent *qtEvent);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // What the view draws may follow its palette, font, style, direction and enabled state.
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void prepareRootLayer(animation::Layer &layer);
    bool displayLayer(animation::Layer &layer) override;
    void drawLayer(animation::Layer &layer, QPainter &painter) override;
    Event mouseEvent(Event::Type type, const QPointF &local, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers) const;
    // Sends a mouse event to the widget that took the press instead of this view.
    bool forwardPress(QMouseEvent *event);
    void updateTracking(const QPointF &local, bool pointerInView, Qt::KeyboardModifiers modifiers);

    std::shared_ptr<animation::Layer> m_layer;
    QImage m_cache;  // the part m_cacheRect of the view
    QRect m_cacheRect;
    double m_cacheScale = 1;
    bool m_cacheValid = false;
    int m_frameObserver = 0;
    double m_alphaValue = 1;
    ClickCounter m_clicks;
    int m_pressClickCount = 0;
    bool m_scrollPassedOn = false;
    QPointer<QWidget> m_pressTaker;
    bool m_forwarding = false;
    std::vector<TrackingArea> m_trackingAreas;
    QHash<QString, CommandHandler> m_commands;
    bool m_showsFocusRing = false;
};

}  // namespace platform::appkit
