/*
 * Paints a radial gradient whose colour stops are worked out once, in the constructor, and reused
 * for every drawing. drawInContext reads the current bounds, scales the painter about their centre
 * and fills a square, which the scaling turns into the bounds' shape. Presentation copies carry
 * the same radii and stops through the copy constructor.
 */
#include "library/views/VXVignetteLayer.h"

#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

VXVignetteLayer::VXVignetteLayer(const platform::foundation::Color &color, double startRadius, double endRadius)
    : m_startRadius(startRadius), m_endRadius(endRadius)
{
    const auto rgb = color.converted(platform::foundation::Color::Space::calibratedRGB);
    // Device colours of the components scaled by the factor, alpha included.
    const auto scaled = [&](double factor) {
        return platform::imaging::toQColor(platform::foundation::Color::deviceRGB(
            rgb.red() * factor, rgb.green() * factor, rgb.blue() * factor, rgb.alpha() * factor));
    };
    m_stops = {{0.0, QColor::fromRgbF(0, 0, 0, 0)}, {0.1, scaled(0.05)}, {1.0, scaled(1)}};
    setNeedsDisplayOnBoundsChange(true);
    setNeedsDisplay();
}

void VXVignetteLayer::drawInContext(QPainter &painter)
{
    const double width = bounds().width();
    const double height = bounds().height();
    const double radius = std::max(width, height) / 2;
    // Empty bounds would otherwise divide by zero in the scaling below.
    if (radius <= 0)
        return;
    const QPointF centre(width / 2, height / 2);
    painter.save();
    painter.translate(centre);
    // A 200 by 100 layer has radius 100 and scales by 1 and 0.5, so the 200-point square lands as
    // 200 by 100.
    painter.scale(width / 2 / radius, height / 2 / radius);
    painter.translate(-centre);
    // The focal radius is where stop 0 lies and the centre radius where stop 1 lies, hence the end
    // radius comes first.
    QRadialGradient gradient(centre, radius * m_endRadius, centre, radius * m_startRadius);
    gradient.setStops(m_stops);
    gradient.setSpread(QGradient::PadSpread);
    // The squeezed drawing covers the bounds with a square of the longer side.
    painter.fillRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), gradient);
    painter.restore();
}

std::shared_ptr<platform::animation::Layer> VXVignetteLayer::makePresentationCopy() const
{
    return std::make_shared<VXVignetteLayer>(*this);
}
