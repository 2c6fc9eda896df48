#pragma once

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QSizeF>

// Fades a view out towards its top and bottom edges over bands of a fixed height, whatever the
// view's size: the view is fully drawn between the bands and vanishes at the edges. The profile
// is the fade-out mask layer's, so views and layers fade alike. The owner passes on each new size
// so that the bands keep their height.
class VXEdgeFadeMask : public QGraphicsOpacityEffect {
    Q_OBJECT
public:
    explicit VXEdgeFadeMask(double topFade, double bottomFade, QObject *parent = nullptr);

    double topFade() const { return m_topFade; }
    double bottomFade() const { return m_bottomFade; }
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size);
    // The mask's opacity from the top edge (0) to the bottom edge (1).
    const QLinearGradient &gradient() const { return m_gradient; }

private:
    double m_topFade;
    double m_bottomFade;
    QSizeF m_size;
    QLinearGradient m_gradient;
};
