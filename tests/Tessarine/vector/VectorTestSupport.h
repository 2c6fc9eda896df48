#pragma once

// Small trees and drawings shared by the vector model's tests.

#include "Tessarine/vector/VXVectorPath.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace vectortest {

// Colours the tests draw and compare with.
inline const Tessarine::VXRGBColor red(1, 0, 0, 1);
inline const Tessarine::VXRGBColor blue(0, 0, 1, 1);

// A square path node filled with the colour, no line.
inline std::shared_ptr<Tessarine::VXVectorPath> square(double x, double y, double size,
                                                       const Tessarine::VXRGBColor &fill = Tessarine::VXRGBColor::black())
{
    Tessarine::GraphicsPath outline;
    outline.move({x, y});
    outline.addLine({x + size, y});
    outline.addLine({x + size, y + size});
    outline.addLine({x, y + size});
    outline.closeSubpath();
    return std::make_shared<Tessarine::VXVectorPath>(
        outline, Tessarine::VXDrawStyle{std::nullopt, Tessarine::VXFillStyle::color(fill)});
}

// The node drawn at its own coordinates on a transparent image, without antialiasing.
inline QImage drawn(Tessarine::VXVectorNode &node, QSize size = QSize(100, 100))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    node.draw(painter);
    return image;
}

}  // namespace vectortest
