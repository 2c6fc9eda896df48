#pragma once

#include "application/holders/LMBasicImageholderView.h"
#include "application/holders/LMPlaceholderModel.h"
#include "application/holders/LMHolderEditingDelegate.h"
#include "application/scene/LMLayerHelperView.h"

#include "library/compositing/ProjectionFunctions.h"
#include "library/controls/VXResizeViewDelegate.h"

#include "platform/animation/Transform3D.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

class LMCanvasView;
class LMPlacementSettings;
class VXResizeView;
class VXRotationView;

namespace platform::controls {
class TabView;
}
namespace platform::animation {
class Layer;
}

// A holder placed on the canvas in three dimensions: a centre in canvas fractions (x from the
// left edge, y from the bottom edge), a depth towards the viewer, turns about three axes, a size
// in canvas fractions and optionally a height that follows the width through an aspect ratio.
//
// The holder is shown by its image layer, which lives in the canvas's perspective layer and
// carries the rendered texture turned, moved and sized by the placement; the view itself draws
// nothing and is only the screen rectangle around that layer, clipped to the canvas, that takes
// the mouse. Its hit test goes through the layer's 3D transform, so a press on a transparent part
// of an inactive holder falls through to whatever lies behind it. Placement edits are undoable,
// laid out at once while a mouse button is down and coalesced into one layout otherwise.
// Numbers of a description that are not finite count as missing. Main thread only.
//
// The active holder shows its handles in a container that turns with it; the platform cannot
// deliver events into turned layers, so the holder finds the control under the pointer itself and
// re-makes each mouse event for it at the location converted through the layers. Dragging moves
// the holder (Alt leaves a copy behind), or in content editing the picture near its centre;
// snapping and copying are asked of the editing delegate.
class LMPlaceholderView : public LMBasicImageholderView, public VXResizeViewDelegate {
    Q_OBJECT

public:
    static constexpr double minimalSize = LMPlaceholderModel::minimalSize;
    static constexpr double resizeMargin = 5.0;

    // The view shows `model`, or a new placed holder's model of its own when none is given.
    explicit LMPlaceholderView(LMHolderOwner *theme = nullptr, std::shared_ptr<LMPlaceholderModel> model = nullptr);
    ~LMPlaceholderView() override;

    // Makes this class the theme's image holder.
    static void registerWithFactory();

    // The placed holder's state this view shows: its model, of the kind this view makes.
    const LMPlaceholderModel &placedModel() const { return placement(); }

    // --- Placement ---
    QPointF position() const { return placement().position(); }
    void setPosition(QPointF position) override;
    double positionX() const { return placement().position().x(); }
    double positionY() const { return placement().position().y(); }
    void setPositionX(double x) { setPosition({x, placement().position().y()}); }
    void setPositionY(double y) { setPosition({placement().position().x(), y}); }
    double positionZ() const { return placement().positionZ(); }
    // The greatest depth at which the camera still shows the whole holder, as it is turned and
    // sized with its effects: nearer, its near edge would pass the eye and vanish or turn over.
    double nearestDepthShown() const;
    // The least depth at which the camera still shows the holder at a useful size: farther, it
    // shrinks towards a point and is lost from the canvas while it stays in the list.
    double farthestDepthShown() const;
    // The depth nearest to z, in whole percent, between the farthest and the nearest shown.
    double depthShown(double z) const;
    void setPositionZ(double z);
    double rotationX() const { return placement().rotation()[0]; }
    double rotationY() const { return placement().rotation()[1]; }
    double rotationZ() const { return placement().rotation()[2]; }
    void setRotationX(double degrees) { setRotation(0, degrees); }
    void setRotationY(double degrees) { setRotation(1, degrees); }
    void setRotationZ(double degrees) { setRotation(2, degrees); }
    QSizeF size() const { return holderSize(); }
    virtual void setSize(QSizeF size);
    void setPlacementSize(QSizeF size) override { setSize(size); }
    QSizeF placementSize() const override { return holderSize(); }
    double sizeWidth() const { return holderSize().width(); }
    double sizeHeight() const { return holderSize().height(); }
    void setSizeWidth(double width) { setSize({width, holderSize().height()}); }
    void setSizeHeight(double height) { setSize({holderSize().width(), height}); }
    bool proportional() const { return placement().proportional(); }
    bool keepsAspectRatio() const override { return placement().proportional(); }
    void setProportional(bool proportional) override;
    void setAspectRatio(double ratio) override;
    // The settings groups of the proportional and the free mode; only the current one shows.
    void setProportionalSettings(QWidget *group);
    void setNonProportionalSettings(QWidget *group);
    // The tab view of the settings panel: its labels are localised; it is not kept.
    static void setSettingsTabs(platform::controls::TabView *tabs);
    // Fills the panel's "placementTab" page with the placement settings.
    void settingsLayoutDidLoad(QWidget *layout) override;
    LMPlacementSettings *placementSettings() const;
    virtual void setCanvasSize(QSizeF size);
    QString idName() const { return m_idName; }

    // Turns about x, then y, then z, for row vectors in a space whose y runs up.
    platform::animation::Transform3D rotationTransform() const;
    platform::animation::Transform3D inverseRotationTransform() const;

    // --- Description ---
    void setupWithDictionary(const QVariantMap &description) override;
    // The sprite the export renderer draws for an output of that many pixels, made from the
    // model (LMHolderRenderer::spriteForCanvas).
    QVariantMap infoForCanvasSize(QSizeF canvasSize, Scaling scaling = Scaling::asSet);

    // --- Snapping ---
    // The centre and the four corners, in canvas fractions, the holder would show at the centre.
    std::array<QPointF, 5> snapPointsForCenter(QPointF center) const;
    // The holder's own; (+inf, +inf) while the holder is being dragged, so it never snaps to itself.
    std::array<QPointF, 5> snapPoints() const;
    void setDragging(bool dragging) { m_dragging = dragging; }

    // --- Layers and layout ---
    std::shared_ptr<platform::animation::Layer> imageLayer() const { return m_imageLayer; }
    LMCanvasView *canvas() const;
    void updateLayoutInstantly(bool now);
    virtual void updateLayout();
    int layoutRuns() const { return m_layoutRuns; }
    void updateImageArea() override;
    QRectF clickableRect() const { return m_clickableRect; }
    double hittestThreshold() const { return m_hittestThreshold; }
    void setHittestThreshold(double threshold) { m_hittestThreshold = threshold; }
    void setIsActive(bool active) override;
    void setContentEditing(bool editing) override;
    // The selected holder's controls are drawn in the canvas's controls layer, turned exactly
    // like the image layer; none on the other holders.
    std::shared_ptr<platform::animation::Layer> controlsLayer() const { return m_controlsLayer; }
    void setControlsLayer(const std::shared_ptr<platform::animation::Layer> &layer);
    // The view holding the handles; while the holder is active it frames the image area and its
    // layer lives in the controls layer.
    LMLayerHelperView *containerView() const { return m_containerView; }
    void setContainerView(LMLayerHelperView *view) { m_containerView = view; }
    // Takes the container, the handles and the "Edit" button of a loaded holder interface by
    // their names and becomes the handles' delegate; missing ones stay as they were. (The size
    // groups of the two modes are the settings panel's, see LMPlacementSettings.)
    void takeInterfaceOutlets(const QWidget *interface);
    VXResizeView *resizeView() const;
    VXRotationView *holderRotationView() const;
    VXRotationView *imageRotationView() const override;
    platform::appkit::View *editingContainer() const override;
    // Loads the holder's own interface (container, handles, settings) unless it has a container.
    void loadHolderInterface();
    void updateContainer();
    void setEffectExtent(const QRectF &extent) override;
    void setTexture(const QImage &texture) override;
    void setShowsLock(bool shows) override;
    double opacity() const;
    void setOpacity(double opacity);
    // Puts the image layer at the holder's place among the canvas's placeholders.
    void reorderNode();
    // The canvas changed size from `oldSize`.
    void canvasDidResize(QSizeF oldSize);
    // The image layer's depth at a point of the perspective layer's coordinates.
    double zForPos(QPointF point) const;
    // The holder when the point (canvas coordinates) is on it, else null.
    LMPlaceholderView *holderHitTest(QPointF pointInCanvas);
    // Whether the point (canvas coordinates) lies in the holder's box, drawn there or not.
    bool boxContains(QPointF pointInCanvas) const;
    // Presses go through the canvas-level test; null lets them through to what lies below.
    QWidget *hitTest(const QPointF &point) override;

    void setValue(const QString &key, const QVariant &value) override;

    // --- Editing ---
    static inline const QString fullEditingDefaultsKey = QStringLiteral("FullPlaceHolderEditing");
    // Carried by the events this holder re-makes for its controls (in their tracking name), so
    // that one coming back is never re-made again; events are reused, so no address would do.
    static inline const QString forwardedMark = QStringLiteral("LMForwardedEvent");
    // The snapping and copying services; without one set, the theme's when it offers them.
    LMHolderEditingDelegate *editingDelegate() const;
    void setEditingDelegate(LMHolderEditingDelegate *delegate) { m_editingDelegate = delegate; }
    // The centre that keeps the side opposite the moved ones in place for a change in pixels.
    VXPoint3D adaptPosition(const VXPoint3D &center, QSizeF change, unsigned sides,
                            const platform::animation::Transform3D &rotation) const;
    void resizeViewDidResize(VXResizeView *view, unsigned sides, const QSizeF &change, Phase phase) override;
    void rotationViewDidRotateTo(VXRotationView *ring, double degrees, bool inProgress) override;
    void rotationViewDidResizeTo(VXRotationView *ring, double factor, bool inProgress) override;
    void updateFocusRing() override;
    void updateHintNCursor() override;
    // Moves the holder by canvas pixels, y up.
    void nudgeHolder(QPointF pixels);
    // The copy left at the old place while Alt is held during a holder drag.
    std::shared_ptr<platform::animation::Layer> copyLayer() const { return m_copyLayer; }

    // --- Forwarding to the controls ---
    // The shared badge turns with the holder: its layer lies in the image layer and presses on
    // its button are re-made for it like those on the handles.
    void placeDropBadge() override;
    void showDropZone(bool show) override;
    QWidget *forwardSuperview() const { return m_forwardSuperview; }
    void updateForwardSuperview();
    QWidget *hittedControl() const { return m_hittedControl; }
    QWidget *lastHitView() const { return m_lastHitView; }
    void forwardMouseEvent(const platform::appkit::Event &event, QWidget *target,
                           platform::appkit::Event::Type type);
    void updateMouseHoverEvent(const platform::appkit::Event &event, QWidget *view);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void magnify(const platform::appkit::Event &event) override;
    void rotate(const platform::appkit::Event &event) override;
    double guideMargin() const override { return resizeMargin; }
    LMBasicImageholderView *textMeantByDoubleClick(const platform::appkit::Event &event) override;

private:
    // The texture on the image layer, striped while the lock shows.
    void showTexture();
    // The control of the forward view under a point of the canvas, none for the view itself.
    QWidget *controlAt(QPointF pointInCanvas) const;
    // The point of the canvas in the image layer, none while the layer is not shown.
    std::optional<QPointF> pointInImageLayer(QPointF pointInCanvas) const;
    QPointF canvasPoint(const platform::appkit::Event &event) const;
    QPointF asAtPress(QPointF point, const QWidget &forward) const;
    platform::appkit::Event remade(const platform::appkit::Event &event, QWidget *target,
                                   platform::appkit::Event::Type type) const;
    void beginHolderDrag(const platform::appkit::Event &event);
    void dragHolder(const platform::appkit::Event &event);
    // The centre a drag may give the holder: on the canvas.
    static QPointF centreOnCanvas(QPointF centre);
    void endHolderDrag(const platform::appkit::Event &event);
    void showCopy(bool shows);
    // The snapping of a side or a corner being resized: the new size in canvas fractions.
    QSizeF snappedResize(unsigned sides, QSizeF predicted, const VXPoint3D &predictedCentre);
    void installHolderKeyCommands();
    double depthFactorOverRatio() const;
    double canvasRatio() const;
    // How far the holder's drawn corners stand in front of (first) and behind (second) its centre.
    std::pair<double, double> cornerDepths() const;

    void setRotation(int axis, double degrees);
    void enterCanvas(LMCanvasView *canvas);
    void leaveCanvas();

    // The placed holder's state; the view's model, of the kind this view makes.
    LMPlaceholderModel &placement() const { return static_cast<LMPlaceholderModel &>(*model()); }
    QString m_idName;
    std::shared_ptr<platform::animation::Layer> m_imageLayer;
    QRectF m_clickableRect;
    double m_hittestThreshold = 0.25;
    bool m_verifyLayerOrder = false;
    bool m_dragging = false;
    int m_layoutRuns = 0;
    std::shared_ptr<platform::foundation::Timer> m_updateLayoutTimer;
    QPointer<LMCanvasView> m_canvas;
    std::shared_ptr<platform::animation::Layer> m_controlsLayer;
    QPointer<LMLayerHelperView> m_containerView;
    QPointer<VXResizeView> m_resizeView;
    QPointer<VXRotationView> m_holderRotationView;
    QPointer<VXRotationView> m_imageRotationView;
    // The holder's ring as the interface file draws it: its smallest size.
    double m_holderRingSide = 0;
    // Shows contentEditing and switches it ("toggleContentEditing:" reaches the holder).
    QPointer<QWidget> m_contentEditingButton;
    // The placement page's bindings (an LMPlacementSettings), owned by the page.
    QPointer<QObject> m_placementSettings;
    QPointer<QWidget> m_proportionalSettings;
    QPointer<QWidget> m_nonProportionalSettings;
    std::unique_ptr<QWidget> m_interface;
    LMHolderEditingDelegate *m_editingDelegate = nullptr;
    QPointer<QWidget> m_forwardSuperview;
    QPointer<QWidget> m_hittedControl;
    QPointer<QWidget> m_forwardControl;
    QPointer<QWidget> m_lastHitView;
    bool m_draggingImage = false;
    std::unique_ptr<platform::appkit::EventMonitor> m_keyboardWatcher;
    std::shared_ptr<platform::animation::Layer> m_copyLayer;
    double m_newBaseHolderRotation = 0;
    bool m_isRotationHolderRing = false;
    QSizeF m_newBaseHolderSize;
    bool m_isScalingHolderRing = false;
    double m_gestureRotation = 0;
    double m_pressRotationZ = 0;
    void showSettingsOfMode();
};
