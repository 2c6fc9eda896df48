#include "library/filters/GradientLookupImage.h"

#include "platform/imaging/QColorBridge.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

platform::imaging::Image GradientLookupImage::render(const platform::foundation::GradientStops &gradient)
{
    if (gradient.isEmpty())
        return {};
    QLinearGradient line(0, 0, width, 0);
    for (const auto &stop : gradient)
        line.setColorAt(std::clamp(stop.location, 0.0, 1.0), platform::imaging::toQColor(stop.color));
    QImage bitmap(width, 1, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.fillRect(QRectF(0, 0, width, 1), line);
    painter.end();
    return platform::imaging::Image::fromBitmap(bitmap);
}
