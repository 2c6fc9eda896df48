#pragma once

#include "library/controls/VXRotationViewDelegate.h"

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

#include <QCursor>
#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <optional>

// A white ring laid over an object the user rotates: only a band 16 points wide along the ring
// takes presses; dragging along it reports the angle change since the press. When the delegate
// answers rescaling, four arrows on the ring (at 0, 90, 180 and 270 degrees) start a rescale
// instead: the factor is the pointer's distance from the centre over its distance at the press.
// The pointer shows a double arrow along the ring (a four-way arrow near a rescale arrow).
// Geometry is given with y up from the bottom edge, angles counter-clockwise from the x axis.
class VXRotationView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(double radiusReduction READ radiusReduction WRITE setRadiusReduction)
    Q_PROPERTY(bool dashed READ dashed WRITE setDashed)
    Q_PROPERTY(bool showCenterArea READ showCenterArea WRITE setShowCenterArea)
    Q_PROPERTY(QString fillColorName READ fillColorName WRITE setFillColorName)
    Q_PROPERTY(QString patternName READ patternName WRITE setPatternName)
    Q_PROPERTY(QString hint READ hint WRITE setHint)
    Q_PROPERTY(bool highlighted READ highlighted WRITE setHighlighted)
    Q_PROPERTY(bool isRemoteControlled READ isRemoteControlled WRITE setIsRemoteControlled)
public:
    // Distance from the centre and angle in degrees (-180 … 180).
    struct Polar {
        double distance = 0;
        double angle = 0;
    };

    explicit VXRotationView(QWidget *parent = nullptr);
    ~VXRotationView() override;

    double radiusReduction() const { return m_radiusReduction; }
    void setRadiusReduction(double percent) { m_radiusReduction = percent; }
    double radius() const;
    bool dashed() const { return m_dashed; }
    void setDashed(bool dashed) { m_dashed = dashed; }
    bool showCenterArea() const { return m_showCenterArea; }
    void setShowCenterArea(bool show);
    const platform::foundation::Color &fillColor() const { return m_fillColor; }
    void setFillColor(const platform::foundation::Color &color) { m_fillColor = color; }
    QString fillColorName() const { return m_fillColorName; }
    void setFillColorName(const QString &description);
    QString patternName() const { return m_patternName; }
    void setPatternName(const QString &name);
    // Held weakly.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QString hint() const { return m_hint; }
    void setHint(const QString &hint) { m_hint = hint; }
    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isRemoteControlled() const { return m_isRemoteControlled; }
    void setIsRemoteControlled(bool remote);

    // At the exact centre the direction is unknown: the angle keeps its last value.
    Polar rotationForLocation(const QPointF &vector);
    // Within 7 points along the ring of a rescale arrow.
    static bool isNearRescaleArrow(const Polar &polar);
    bool answersRescale() const;
    QCursor cursorForAngle(double degrees) const;
    // None where the ring does not take the point (y up).
    std::optional<QCursor> cursorForLocation(const QPointF &point);
    void setCurrentCursor(const std::optional<QCursor> &cursor);
    double lastCursorAngle() const { return m_lastCursorAngle; }
    bool showsRescaleCursor() const { return m_showRescaling; }
    bool isRescaling() const { return m_isRescaling; }

    static const QPainterPath &rotateGlyph();
    static const QPainterPath &rescaleGlyph();
    // The circles at 45, 135, 225, 315 degrees and the arrows at 0, 90, 180, 270 degrees.
    QPainterPath rescaleHandlesPath() const;

    QWidget *hitTest(const QPointF &point) override;
    // Whether a point (y up) lies on the live band of the ring.
    bool ringContains(const QPointF &point);
    void updateTrackingAreas() override;

    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    bool event(QEvent *event) override;

private:
    QPointF centre() const { return {width() / 2.0, height() / 2.0}; }
    VXRotationViewDelegate *delegateObject() const;
    void reportChange(bool inProgress);

    double m_radiusReduction = 0;
    bool m_dashed = false;
    bool m_showCenterArea = false;
    platform::foundation::Color m_fillColor;
    QString m_fillColorName;
    QImage m_pattern;
    QString m_patternName;
    QPointer<QObject> m_delegate;
    QString m_hint;
    bool m_highlighted = false;
    bool m_isRemoteControlled = false;
    Polar m_startCoord;
    double m_changeScale = 1;
    double m_changeRotation = 0;
    bool m_isRescaling = false;
    bool m_showRescaling = false;
    double m_baseRotation = 0;
    double m_lastAngle = 0;
    std::optional<QCursor> m_lastCursor;
    double m_lastCursorAngle;
    QPointer<QWidget> m_cursorWindow;
};
