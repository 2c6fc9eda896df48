#include "library/help/VXFadeoutMaskLayer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

VXFadeoutMaskLayer::VXFadeoutMaskLayer()
{
    setNeedsDisplayOnBoundsChange(true);
    setContentsGravity(platform::animation::ContentsGravity::Resize);
}

void VXFadeoutMaskLayer::setTopFadeout(double length)
{
    m_topFadeout = length;
    setNeedsDisplay();
}

void VXFadeoutMaskLayer::setBottomFadeout(double length)
{
    m_bottomFadeout = length;
    setNeedsDisplay();
}

double VXFadeoutMaskLayer::alphaAt(double y, double height, double topFadeout, double bottomFadeout)
{
    double alpha = 1.0;
    if (topFadeout > 0)
        alpha = std::min(alpha, y / topFadeout);
    if (bottomFadeout > 0)
        alpha = std::min(alpha, (height - y) / bottomFadeout);
    return std::clamp(alpha, 0.0, 1.0);
}

void VXFadeoutMaskLayer::drawInContext(QPainter &painter)
{
    // Drawn row by row rather than as a gradient with stops: when the fades overlap the stops
    // would cross, and a zero height would put them at infinite locations.
    const QRectF area = bounds();
    const int rows = int(std::ceil(area.height()));
    for (int row = 0; row < rows; ++row) {
        const double y = row + 0.5;
        const double alpha = alphaAt(y, area.height(), m_topFadeout, m_bottomFadeout);
        painter.fillRect(QRectF(0, row, area.width(), 1), QColor::fromRgbF(0, 0, 0, float(alpha)));
    }
}

std::shared_ptr<platform::animation::Layer> VXFadeoutMaskLayer::makePresentationCopy() const
{
    return std::make_shared<VXFadeoutMaskLayer>(*this);
}
