#pragma once

#include "platform/appkit/View.h"

#include <QEvent>
#include <QPointer>

#include <memory>

class VX3DLayer;

// A view that shows its subviews in perspective: every subview's layer lives in one perspective
// layer (VX3DLayer) of the view, so a subview whose layer carries a 3D transform is drawn
// turned and foreshortened, and the subviews do not paint themselves flat. Since the widget
// toolkit knows nothing of layer transforms, the view finds the subview under the pointer by
// converting the point through the layer tree, and sends clicks, drags, moves, entering and
// leaving to it with locations converted the same way. Made from interface files; posts
// "3DViewActive" when it is first shown in a window.
class VX3DView : public platform::appkit::View {
    Q_OBJECT
public:
    explicit VX3DView(QWidget *parent = nullptr);
    ~VX3DView() override;

    // Makes the class known to interface files, once.
    static void registerClassOnce();

    std::shared_ptr<VX3DLayer> layer3D() const { return m_layer3D.lock(); }
    double depthFactor() const;
    void setDepthFactor(double depthFactor);
    double fov() const;
    void setFov(double degrees);
    double focalLength() const;
    void setFocalLength(double millimetres);

    // Adopts a child widget as a subview (children made with this view as parent are adopted
    // when they arrive).
    void addSubview(QWidget *subview);
    // Where a subview goes among the others, as in addSubview(subview, Ordering, relativeTo).
    enum class Ordering { Below, Above };
    // Adopts the subview just above or below another one: in the order the hit test asks the
    // subviews and in the depth order of their layers.
    void addSubview(QWidget *subview, Ordering ordering, QWidget *relativeTo);

    // The widget under the point (view coordinates) through the layers' 3D transforms: the
    // first subview, in the order of the subviews, whose turned layer holds the point, or its
    // child there; null outside every subview. A click found here goes to forwardView().
    QWidget *hitTest(const QPointF &point);
    QWidget *hoveredViewAt(const QPointF &point);
    QWidget *forwardView() const { return m_forwardView; }

    // The point (view coordinates) in the widget's own coordinates, through the layer tree.
    QPointF convertPointToSubview(const QPointF &point, const QWidget *target) const;

    void updateTrackingAreas() override;

protected:
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void scrollWheel(const platform::appkit::Event &event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *subviewHolding(const QWidget *widget) const;
    // The subviews follow the view's new size by their layers' autoresizing masks.
    void resizeSubviews(const QSizeF &oldSize);
    void placeLayer(platform::appkit::View *subview);
    void forwardMouseEvent(const platform::appkit::Event &event, QWidget *target, QEvent::Type type);
    void forwardEnterExitEvent(const platform::appkit::Event &event, QWidget *target, QEvent::Type type);
    void updateMouseHoverEvent(const platform::appkit::Event &event, QWidget *view);

    std::weak_ptr<VX3DLayer> m_layer3D;
    QPointer<QWidget> m_forwardView;
    QPointer<QWidget> m_lastHitView;
    bool m_activeForwarding = false;
    bool m_testingMovement = false;
    bool m_announced = false;
};
