#pragma once

#include "library/controls/VXResizeViewDelegate.h"

#include "platform/appkit/View.h"

#include <QCursor>
#include <QPainterPath>
#include <QPointer>
#include <optional>

// A rectangular frame with round handles on its corners and side middles, laid over an object
// the user resizes. A press within 15 points of an allowed side takes that side (two at a corner);
// dragging reports the size change since the last step to the delegate, who resizes the object
// and the frame. The view never changes its own frame. Presses in its middle pass through. While
// the pointer rests on an allowed side it shows a white double arrow turned along the side (and
// along the view's on-screen rotation) together with the view's hint. Geometry is given with y up
// from the bottom edge. A remote-controlled frame (shown inside a transformed layer) installs no
// tracking area: its owner forwards the mouse events to the public handlers.
class VXResizeView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(unsigned allowedSides READ allowedSides WRITE setAllowedSides)
    Q_PROPERTY(double tabWidth READ tabWidth WRITE setTabWidth)
    Q_PROPERTY(double bottomTabWidth READ bottomTabWidth WRITE setBottomTabWidth)
    Q_PROPERTY(bool isRemoteControlled READ isRemoteControlled WRITE setIsRemoteControlled)
    Q_PROPERTY(QString hint READ hint WRITE setHint)
    Q_PROPERTY(bool highlighted READ highlighted WRITE setHighlighted)
public:
    enum Side : unsigned { Top = 1, Bottom = 4, Left = 8, Right = 32, AllSides = 63 };

    explicit VXResizeView(QWidget *parent = nullptr);
    ~VXResizeView() override;

    unsigned allowedSides() const { return m_allowedSides; }
    void setAllowedSides(unsigned sides);
    unsigned resizeSides() const { return m_resizeSides; }
    QPointF resizeFactors() const { return m_factors; }
    double tabWidth() const { return m_tabWidth; }
    void setTabWidth(double width);
    double bottomTabWidth() const { return m_bottomTabWidth; }
    void setBottomTabWidth(double width);
    QWidget *topTabContent() const { return m_topTabContent; }
    void setTopTabContent(QWidget *content);
    QWidget *bottomTabContent() const { return m_bottomTabContent; }
    void setBottomTabContent(QWidget *content);
    // The delegate is held weakly: an object that goes away receives nothing.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate; }
    bool isRemoteControlled() const { return m_isRemoteControlled; }
    void setIsRemoteControlled(bool remote) { m_isRemoteControlled = remote; }
    QString hint() const { return m_hint; }
    void setHint(const QString &hint) { m_hint = hint; }
    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    const std::optional<QCursor> &currentCursor() const { return m_currentCursor; }
    // Withdraws this view's hint and cursor from the window it showed them in, then shows the new
    // cursor (and the hint) in its window; none shows nothing.
    void setCurrentCursor(const std::optional<QCursor> &cursor);
    static QCursor cursorForAngle(double degrees);
    static const QPainterPath &resizeGlyph();
    double lastCursorAngle() const { return m_lastCursorAngle; }

    // The sides within reach of a point (y up), among the allowed ones.
    unsigned sidesAtLocation(const QPointF &point) const;
    // Left 180, right 0, bottom 270, top 90, a corner the mean of its two; 0 off every side.
    double angleForLocation(const QPointF &point) const;
    void updateForLocation(const QPointF &point);
    void updateCursorForLocation(const QPointF &point, double rotation);
    // The part outside the middle: the band along the allowed sides (y up).
    QRectF innerRect() const;
    QPainterPath framePath() const;
    QList<QRectF> handleRects() const;

    QWidget *hitTest(const QPointF &point) override;
    void updateTrackingAreas() override;

    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    QPointF upward(const platform::appkit::Event &event) const;
    void report(const QSizeF &change, VXResizeViewDelegate::Phase phase);
    void withdrawFromWindow();
    void centreTabContents();

    unsigned m_allowedSides = AllSides;
    unsigned m_resizeSides = 0;
    double m_tabWidth = 0;
    double m_bottomTabWidth = 0;
    QPointer<QWidget> m_topTabContent;
    QPointer<QWidget> m_bottomTabContent;
    QPointer<QObject> m_delegate;
    bool m_isRemoteControlled = false;
    QString m_hint = QStringLiteral("ResizeFrameHint");
    bool m_highlighted = false;
    std::optional<QCursor> m_currentCursor;
    QPointF m_orgLocation;
    QPointF m_factors;
    std::optional<QCursor> m_lastCursor;
    double m_lastCursorAngle;
    QPointer<QWidget> m_lastWindow;
};
