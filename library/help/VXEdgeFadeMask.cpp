#include "library/help/VXEdgeFadeMask.h"

#include <algorithm>

VXEdgeFadeMask::VXEdgeFadeMask(double topFade, double bottomFade, QObject *parent)
    : QGraphicsOpacityEffect(parent)
    , m_topFade(topFade)
    , m_bottomFade(bottomFade)
{
}

void VXEdgeFadeMask::setSize(const QSizeF &size)
{
    m_size = size;
    const double height = std::max(1.0, size.height());
    // Bands taller than half the view meet in the middle.
    const double top = std::min(m_topFade / height, 0.5);
    const double bottom = std::max(1.0 - m_bottomFade / height, 0.5);
    m_gradient = QLinearGradient(0, 0, 0, height);
    m_gradient.setColorAt(0, Qt::transparent);
    m_gradient.setColorAt(top, Qt::black);
    m_gradient.setColorAt(bottom, Qt::black);
    m_gradient.setColorAt(1, Qt::transparent);
    setOpacityMask(QBrush(m_gradient));
}
