#include "library/help/VXEdgeFadeMask.h"

#include "library/help/VXFadeoutMaskLayer.h"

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
    m_gradient = QLinearGradient(0, 0, 0, height);
    m_gradient.setStops(VXFadeoutMaskLayer::gradientStops(height, m_topFade, m_bottomFade));
    setOpacityMask(QBrush(m_gradient));
}
