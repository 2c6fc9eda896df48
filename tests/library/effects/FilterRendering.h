#pragma once

#include "platform/imaging/Context.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/WorkingColour.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QVector4D>
#include <qfloat16.h>

#include <algorithm>
#include <cmath>
#include <functional>

// Rendering helpers for filter tests: images made of exact working-space values, float renders
// read back per pixel, comparisons within a tolerance, and the optional screenshots.
namespace filtertest {

// Working-space pixels (premultiplied linear RGBA) from a function of (column, row), rows from
// the top as in every bitmap; the image covers (0, 0, width, height) with y up.
inline platform::imaging::Image workingImage(int width, int height, const std::function<QVector4D(int, int)> &pixel)
{
    QImage bitmap(width, height, QImage::Format_RGBA32FPx4_Premultiplied);
    for (int row = 0; row < height; ++row) {
        auto *line = reinterpret_cast<float *>(bitmap.scanLine(row));
        for (int column = 0; column < width; ++column) {
            const QVector4D value = pixel(column, row);
            for (int channel = 0; channel < 4; ++channel)
                line[4 * column + channel] = value[channel];
        }
    }
    return platform::imaging::Image::fromBitmap(bitmap);
}

inline QImage renderWorking(const platform::imaging::Image &image, const QRectF &rect)
{
    return platform::imaging::Context().renderFloat(image, rect);
}

inline QVector4D pixelOf(const QImage &rendered, int column, int row)
{
    const auto *line = reinterpret_cast<const float *>(rendered.constScanLine(row));
    return QVector4D(line[4 * column], line[4 * column + 1], line[4 * column + 2], line[4 * column + 3]);
}

inline ::testing::AssertionResult nearVector(const QVector4D &actual, const QVector4D &expected, float tolerance = 2e-3f)
{
    for (int channel = 0; channel < 4; ++channel) {
        if (!(std::abs(actual[channel] - expected[channel]) <= tolerance))
            return ::testing::AssertionFailure()
                   << "(" << actual.x() << ", " << actual.y() << ", " << actual.z() << ", " << actual.w() << ") is not near ("
                   << expected.x() << ", " << expected.y() << ", " << expected.z() << ", " << expected.w() << ")";
    }
    return ::testing::AssertionSuccess();
}

// With QUORVANTA_SCREENSHOTS set, writes the image's rectangle as <name>.png under the build
// folder's screenshots/ (or under the folder the variable names), to look at by eye.
inline void saveScreenshot(const QString &name, const platform::imaging::Image &image, const QRectF &rect)
{
    const QString chosen = qEnvironmentVariable("QUORVANTA_SCREENSHOTS");
    if (chosen.isEmpty() || image.isNull())
        return;
    const QString folder = QDir(chosen).isAbsolute() ? chosen
                                                      : QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    platform::imaging::Context().render(image, rect).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The value as a half float holds it: what a render of half floats gives back at best.
inline float half(double value)
{
    return float(qfloat16(float(value)));
}

// An image of one colour over the rectangle.
inline platform::imaging::Image solid(const QRectF &rect, const QColor &colour)
{
    return platform::imaging::Image::fromColour(colour).cropped(rect);
}

// The rectangles agree within the tolerance at every edge and in size.
inline bool sameRect(const QRectF &a, const QRectF &b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) < tolerance && std::abs(a.y() - b.y()) < tolerance && std::abs(a.width() - b.width()) < tolerance
           && std::abs(a.height() - b.height()) < tolerance;
}

// A linear sRGB component encoded with the sRGB curve (negative values as 0).
inline double encodedFromLinear(double c)
{
    c = std::max(c, 0.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

}  // namespace filtertest
