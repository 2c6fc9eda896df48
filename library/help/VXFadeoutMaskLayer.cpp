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

QGradientStops VXFadeoutMaskLayer::gradientStops(double height, double topFadeout, double bottomFadeout)
{
    // The profile is linear between these heights.
    QList<double> bends{0.0, topFadeout, height - bottomFadeout, height};
    if (topFadeout > 0 && bottomFadeout > 0 && topFadeout + bottomFadeout > height)
        bends << height * topFadeout / (topFadeout + bottomFadeout);
    std::sort(bends.begin(), bends.end());
    bends.erase(std::unique(bends.begin(), bends.end()), bends.end());
    QGradientStops stops;
    for (const double y : bends) {
        if (y < 0 || y > height)
            continue;
        const double alpha = alphaAt(y, height, topFadeout, bottomFadeout);
        stops << QGradientStop(height > 0 ? y / height : 0.0, QColor::fromRgbF(0, 0, 0, float(alpha)));
    }
    return stops;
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
