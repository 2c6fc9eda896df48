#pragma once

#include "Tessarine/foundation/VXLayoutMirror.h"
#include "Tessarine/foundation/WeakInterface.h"
#include "platform/appkit/View.h"

#include <QCursor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::appkit {
class EventMonitor;
}

namespace Tessarine {

class VXFrameEditActionDelegate;
class VXFrameEditDelegate;
class VXFrameEditable;
class VXFrameInsideEditable;
class VXFrameRotatable;

// A transparent overlay on which the user edits a host's rectangular object (the target): moves,
// resizes and turns it, duplicates it with Alt held, and drags, turns and scales its inside
// content. The view reads and writes the target through its editing interfaces and asks its
// delegates for guides, corrections, a title and document actions; it holds all three weakly
// (WeakInterface).
//
// Geometry is kept in view coordinates with y up (page = view / scale, target = page - the
// reference frame's origin) and turned over once for drawing and events.
class VXFrameEditView : public platform::appkit::View {
    Q_OBJECT
public:
    // Sides of a resize; move translates the whole frame.
    enum Side : unsigned { top = 1, right = 2, bottom = 4, left = 8, move = 16 };
    using Sides = unsigned;

    struct Operation {
        enum class Kind { none, resize, rotation, insideDrag, insideRotation, insideScale, duplicate };
        Kind kind = Kind::none;
        Sides sides = 0;
        static Operation resize(Sides sides) { return {Kind::resize, sides}; }
        static Operation of(Kind kind) { return {kind, 0}; }
        bool operator==(const Operation &other) const { return kind == other.kind && sides == other.sides; }
        bool operator!=(const Operation &other) const { return !(*this == other); }
    };

    // One axis of a hit zone.
    struct Position {
        enum class Kind { maxOffset, minOffset, none, min, mid, max };
        Kind kind = Kind::none;
        double offset = 0;
    };

    struct Location {
        Position x;
        Position y;
        Operation operation;
        QRectF rect(const QRectF &frame, double handleSize) const;
    };

    static const std::vector<Location> &cornerLocations();
    static const std::vector<Location> &edgeMidLocations();
    static const std::vector<Location> &handleLocations();
    static const std::vector<Location> &edgeStripLocations();
    static const std::vector<Location> &moveStripLocations();
    static const Location &rotationKnobLocation();
    static const Location &scaleStripLocation();

    static constexpr double handleSize = 8;

    explicit VXFrameEditView(QWidget *parent = nullptr);
    ~VXFrameEditView() override;

    VXFrameEditDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VXFrameEditDelegate *delegate);
    VXFrameEditActionDelegate *actionDelegate() const { return m_actionDelegate.get(); }
    void setActionDelegate(VXFrameEditActionDelegate *delegate);
    VXFrameEditable *target() const { return m_target.get(); }
    void setTarget(VXFrameEditable *target);

    QRectF referenceFrame() const { return m_referenceFrame; }
    void setReferenceFrame(const QRectF &frame) { m_referenceFrame = frame; setNeedsDisplay(); }
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; setNeedsDisplay(); }
    VXLayoutMirror layoutMirror() const { return m_layoutMirror; }
    void setLayoutMirror(const VXLayoutMirror &mirror) { m_layoutMirror = mirror; setNeedsDisplay(); }
    bool allowsFrameEditing() const { return m_allowsFrameEditing; }
    void setAllowsFrameEditing(bool allows) { m_allowsFrameEditing = allows; setNeedsDisplay(); }
    bool snapToRatio() const { return m_snapToRatio; }
    void setSnapToRatio(bool snap) { m_snapToRatio = snap; }
    double maxZoomIn() const { return m_maxZoomIn; }
    void setMaxZoomIn(double zoom) { m_maxZoomIn = zoom; }
    double maxZoomOut() const { return m_maxZoomOut; }
    void setMaxZoomOut(double zoom) { m_maxZoomOut = zoom; }
    double maxSnap() const { return m_maxSnap; }
    void setMaxSnap(double distance) { m_maxSnap = distance; }
    // A step of 0 or below turns angle snapping and its ticks off.
    double snapAngle() const { return m_snapAngle; }
    void setSnapAngle(double angle) { m_snapAngle = angle; }
    // Width / height to name, in the order candidates are tried.
    const std::vector<std::pair<double, QString>> &ratios() const { return m_ratios; }
    void setRatios(const std::vector<std::pair<double, QString>> &ratios) { m_ratios = ratios; }

    const std::vector<Location> &operationLocations() const { return m_operationLocations; }
    Operation frameOperation() const { return m_frameOperation; }
    std::optional<Operation> showOperation() const { return m_showOperation; }

    // Rebuilds the hit zones; the host calls it after setting the target or allowsFrameEditing.
    void updateOperationLocations();
    // For the host's change notifications of its target.
    void targetMetricDidChange() { setNeedsDisplay(); }
    void targetInsideMetricDidChange() { setNeedsDisplay(); }
    void targetAllowEditingDidChange();

    // The target's frame converted by the layout mirror, in target coordinates; empty without one.
    QRectF mirroredFrame() const;
    // The hit zone's operation at a point in view units (y up) for a frame in view units.
    std::optional<Operation> operationAt(const QPointF &point, const QRectF &frame, double handle);

    // Geometry of a drag, in target coordinates.
    static QRectF resizedFrame(Sides sides, const QPointF &delta, double rotation, const QRectF &frame);
    QRectF newFrame(const QRectF &start, const QPointF &delta);
    std::optional<QPointF> ratioSnap(Sides sides, const QSizeF &size, double tolerance) const;
    std::optional<QString> ratioName(double ratio) const;
    static QRectF adjustedByRatio(Sides sides, const QRectF &frame, const QPointF &delta, double rotation);

    // The slider strip's scale at a fraction along it, and the fraction of a scale.
    double insideScaleAt(double fraction) const;
    double sliderPosition(double insideScale) const;
    // The angle taken to the nearest multiple of snapAngle (unchanged when snapping is off).
    double snappedAngle(double angle) const;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void magnify(const platform::appkit::Event &event) override;
    void rotate(const platform::appkit::Event &event) override;
    void updateTrackingAreas() override;
    bool event(QEvent *event) override;

private:
    VXFrameRotatable *rotatable() const;
    VXFrameInsideEditable *insideEditable() const;
    double targetRotation() const;
    QPointF viewPoint(const platform::appkit::Event &event) const;
    // The page point of the event, turned back by the target's rotation when it has one.
    QPointF unrotatedPagePoint(const platform::appkit::Event &event) const;
    QRectF screenFrame() const;
    void setShowOperation(const std::optional<Operation> &operation);
    void setPushedCursor(const std::optional<QCursor> &cursor);
    std::optional<QCursor> cursorFor(const std::optional<Operation> &operation) const;
    void removeDuplicateMonitor();
    bool shiftDown() const { return m_modifiers.testFlag(Qt::ShiftModifier); }
    void gestureEnded();
    // The inside content a gesture at the event acts on: none outside the frame, and none with
    // passOn set when the target has no inside editing (the base class takes the event then).
    VXFrameInsideEditable *gestureTarget(const platform::appkit::Event &event, bool &passOn);

    void drawGuides(QPainter &painter, const QRectF &frame);
    void drawRatioLabel(QPainter &painter, const QRectF &frame, const QRectF &screen);
    void drawRotationAid(QPainter &painter, const QRectF &screen);
    void drawInsideControls(QPainter &painter, const QRectF &screen);
    void drawHandles(QPainter &painter, const QRectF &screen);
    void drawTitle(QPainter &painter, const QRectF &screen);

    WeakInterface<VXFrameEditDelegate> m_delegate;
    WeakInterface<VXFrameEditActionDelegate> m_actionDelegate;
    WeakInterface<VXFrameEditable> m_target;
    QRectF m_referenceFrame{0, 0, 1, 1};
    double m_scale = 1.0;
    VXLayoutMirror m_layoutMirror;
    bool m_allowsFrameEditing = true;
    bool m_snapToRatio = true;
    double m_maxZoomIn = 8.0;
    double m_maxZoomOut = 0.3;
    double m_maxSnap = 10.0;
    double m_snapAngle = 0.15707963267948966;
    std::vector<std::pair<double, QString>> m_ratios;
    std::vector<Location> m_operationLocations;
    Operation m_frameOperation;
    std::optional<Operation> m_showOperation;
    std::optional<QCursor> m_cursor;
    std::unique_ptr<platform::appkit::EventMonitor> m_duplicateMonitor;
    Qt::KeyboardModifiers m_modifiers;
    QPointF m_orgMouseDown;
    std::optional<QPointF> m_resizeOrigin;
    std::optional<QRectF> m_orgFrame;
    std::optional<QTransform> m_eventRotationTransform;
    std::optional<QPointF> m_orgInsideOffset;
    std::optional<double> m_orgInsideAngle;
    std::optional<double> m_orgInsideRotation;
    std::optional<double> m_orgInsideScale;
    double m_accumulatedMagnification = 0;
    double m_accumulatedRotation = 0;
};

} // namespace Tessarine
