#pragma once

#include "platform/appkit/View.h"

#include <QPainterPath>
#include <QPointer>

// A dark translucent callout with rounded corners and an arrow on one side pointing at something.
// Every subview goes into an inner container that stays clear of the arrow and follows the
// view's size, so content never has to know where the arrow is. Geometry below is given from the
// bottom edge up (y up), as the callout's owners place it.
class VXPointingView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(int pointingSide READ pointingSide WRITE setPointingSide)
    Q_PROPERTY(double distance READ distance WRITE setDistance)
public:
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    explicit VXPointingView(QWidget *parent = nullptr);


    QWidget *containerView() const { return m_container; }

    int pointingSide() const { return m_pointingSide; }
    void setPointingSide(int side);
    // Position of the arrow tip along its side (x for top and bottom, y for left and right).
    double distance() const { return m_distance; }
    void setDistance(double distance);

    // The container itself becomes a direct subview; any other view goes into the container.
    void addSubview(QWidget *view);
    void addSubview(QWidget *view, bool above, QWidget *relativeTo);

    // Places the container inside the bounds, 10 points clear of the arrow's side.
    void updateContainerFrame();

    // The outline drawn, in y-up coordinates, and the arrow's tip on it.
    QPainterPath outlinePath();
    QPointF arrowTip();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void createContainerView();
    // Moves views given to the callout itself (by an interface file, say) into the container.
    void adoptStrayChildren();
    double arrowCentre(const QRectF &box) const;

    QPointer<QWidget> m_container;
    int m_pointingSide = Left;
    double m_distance = 0;
    bool m_adoptionQueued = false;
};
