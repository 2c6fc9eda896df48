#pragma once

#include <gtest/gtest.h>

#include "platform/gpu/Device.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/Renderer.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace imagingtest {

// 8-bit pixels may differ by a step or two after the round trip through half floats.
inline ::testing::AssertionResult nearPixel(QRgb actual, QRgb expected, int tolerance = 1)
{
    const int differences[] = {qRed(actual) - qRed(expected), qGreen(actual) - qGreen(expected),
                               qBlue(actual) - qBlue(expected), qAlpha(actual) - qAlpha(expected)};
    for (int difference : differences) {
        if (std::abs(difference) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "pixel 0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// The largest difference of one channel between two bitmaps of the same size and format.
inline int largestDifference(const QImage &first, const QImage &second)
{
    int largest = 0;
    for (int row = 0; row < first.height(); ++row) {
        const uchar *a = first.constScanLine(row);
        const uchar *b = second.constScanLine(row);
        for (qsizetype byte = 0; byte < first.bytesPerLine(); ++byte)
            largest = std::max(largest, std::abs(int(a[byte]) - int(b[byte])));
    }
    return largest;
}

// Pixels of which a channel differs by more than the levels given.
inline qint64 pixelsApart(const QImage &first, const QImage &second, int levels)
{
    qint64 apart = 0;
    for (int row = 0; row < first.height(); ++row) {
        for (int column = 0; column < first.width(); ++column) {
            const QRgb a = first.pixel(column, row), b = second.pixel(column, row);
            apart += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                               std::abs(qAlpha(a) - qAlpha(b))}) > levels;
        }
    }
    return apart;
}

// A bitmap whose pixel (column, row) is red = 40 * column, green = 40 * row (rows from the top).
inline QImage gradientBitmap(int width, int height)
{
    QImage bitmap(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            bitmap.setPixel(column, row, qRgb((40 * column) % 256, (40 * row) % 256, 200));
    return bitmap;
}

// The gradient's sharp stripes with grain, 8-bit opaque: edges and noise are where two blurs part
// first.
inline QImage grainyStripes(int width, int height)
{
    QImage bitmap = gradientBitmap(width, height);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int row = 0; row < height; ++row) {
        QRgb *pixels = reinterpret_cast<QRgb *>(bitmap.scanLine(row));
        for (int column = 0; column < width; ++column) {
            const int shift = grain(random);
            const QRgb p = pixels[column];
            pixels[column] = qRgb(std::clamp(qRed(p) + shift, 0, 255), std::clamp(qGreen(p) + shift, 0, 255),
                                  std::clamp(qBlue(p) - shift, 0, 255));
        }
    }
    return bitmap;
}

// Squares of the side alternating black and white, the top left one white.
inline QImage checkerboard(int width, int height, int side)
{
    QImage bitmap(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            bitmap.setPixel(column, row, ((column / side + row / side) % 2) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return bitmap;
}

// The bitmap, premultiplied, with a transparent window in its middle (half its width and height)
// and a half-transparent band along its bottom: for routines that must keep empty areas empty.
inline QImage withTransparentHole(const QImage &bitmap)
{
    QImage layer = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&layer);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(layer.width() / 4, layer.height() / 4, layer.width() / 2, layer.height() / 2), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(QRect(0, layer.height() - layer.height() / 6, layer.width(), layer.height() / 6), QColor(0, 0, 0, 110));
    return layer;
}

inline bool deviceReady()
{
    return platform::gpu::Device::shared() && platform::gpu::Device::shared()->makeCurrent();
}

// The processor path or the device's chosen for as long as it lives (see ProcessorPath); then the
// choice the tests were run with again.
class PathChosen {
public:
    explicit PathChosen(bool processor) : m_before(qgetenv("QUORVANTA_PROCESSOR_PATH"))
    {
        qputenv("QUORVANTA_PROCESSOR_PATH", processor ? "1" : "0");
    }
    ~PathChosen()
    {
        if (m_before.isEmpty())
            qunsetenv("QUORVANTA_PROCESSOR_PATH");
        else
            qputenv("QUORVANTA_PROCESSOR_PATH", m_before);
    }
    PathChosen(const PathChosen &) = delete;
    PathChosen &operator=(const PathChosen &) = delete;

private:
    QByteArray m_before;
};

struct Rendered {
    QImage bitmap;
    int passes = 0;
    bool withoutDevice = false;
};

// The rectangle of the recipe (empty: its extent) built and rendered into 8-bit sRGB with the
// processor path on or off; a null bitmap where it could not be rendered.
inline Rendered renderedWith(bool processor, const std::function<platform::imaging::Image()> &recipe, const QRectF &rect)
{
    const PathChosen path(processor);
    const platform::imaging::Image image = recipe();
    Rendered rendered;
    if (image.isNull())
        return rendered;
    const QRect pixels = (rect.isEmpty() ? image.extent() : rect).toAlignedRect();
    platform::imaging::Renderer renderer;
    rendered.withoutDevice = platform::imaging::Renderer::drawsWithoutDevice(*image.node(), QImage::Format_ARGB32_Premultiplied);
    rendered.bitmap = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (!renderer.renderInto(image.node(), pixels, rendered.bitmap))
        rendered.bitmap = QImage();
    rendered.passes = renderer.passCount();
    return rendered;
}

// The bitmap, premultiplied, its alpha falling from the left edge's to the right edge's.
inline QImage fadedToTheRight(const QImage &bitmap, int leftAlpha, int rightAlpha)
{
    QImage layer = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&layer);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient fade(0, 0, layer.width(), 0);
    fade.setColorAt(0, QColor(0, 0, 0, leftAlpha));
    fade.setColorAt(1, QColor(0, 0, 0, rightAlpha));
    painter.fillRect(layer.rect(), fade);
    return layer;
}

}  // namespace imagingtest
