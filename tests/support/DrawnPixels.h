#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

// Reading what a control draws: the widget grabbed as it is on screen, its pixels compared with
// the colour a part should have. A tolerance of a few steps per component takes in rounding and
// antialiasing at the sampled point and still tells a drawn part from the background behind it;
// tests sample inside the part, away from text, so that fonts play no part.

inline void PrintTo(const QColor &colour, std::ostream *out)
{
    *out << colour.name(QColor::HexArgb).toStdString();
}

// The widget as drawn now, with its children, one image pixel per point.
inline QImage drawnImage(QWidget *widget)
{
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    return image.scaled(widget->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A colour, perhaps translucent, laid over an opaque background as drawing lays it; with a
// coverage below 1 only that share of the pixel (an antialiased edge).
inline QColor composited(const QColor &colour, const QColor &background, double coverage = 1)
{
    const double share = colour.alphaF() * coverage;
    return QColor::fromRgbF(float(colour.redF() * share + background.redF() * (1 - share)),
                            float(colour.greenF() * share + background.greenF() * (1 - share)),
                            float(colour.blueF() * share + background.blueF() * (1 - share)));
}

// Whether two colours agree in red, green and blue within the tolerance.
inline bool nearRgb(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Whether the pixel shows the wanted colour, red, green, blue and alpha each within the tolerance.
inline ::testing::AssertionResult showsColour(const QImage &image, QPoint point, const QColor &wanted, int tolerance = 4)
{
    if (!image.rect().contains(point))
        return ::testing::AssertionFailure() << "(" << point.x() << ", " << point.y() << ") lies outside the image";
    const QColor seen = image.pixelColor(point);
    const bool near = std::abs(seen.red() - wanted.red()) <= tolerance && std::abs(seen.green() - wanted.green()) <= tolerance
                      && std::abs(seen.blue() - wanted.blue()) <= tolerance
                      && std::abs(seen.alpha() - wanted.alpha()) <= tolerance;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << point.x() << ", " << point.y() << ") shows "
                                         << seen.name(QColor::HexArgb).toStdString() << ", not "
                                         << wanted.name(QColor::HexArgb).toStdString();
}
