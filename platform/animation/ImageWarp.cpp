#include "platform/animation/ImageWarp.h"

#include <QPolygonF>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <latch>

namespace platform::animation::imageWarp {

namespace {

// x * a / 255 for each channel of a premultiplied pixel, a in 0...255.
inline quint32 byteMultiply(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// (x * a + y * b) / 256 for each channel, with a + b = 256.
inline quint32 mix256(quint32 x, quint32 a, quint32 y, quint32 b)
{
    quint32 t = (x & 0xff00ff) * a + (y & 0xff00ff) * b;
    t >>= 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b;
    x &= 0xff00ff00;
    return x | t;
}

struct Job {
    uchar *targetBits;
    qsizetype targetStride;
    const uchar *sourceBits;
    qsizetype sourceStride;
    QRect sourcePixels;       // the texels that may be read
    QTransform targetToSource;
    QPolygonF quad;           // the picture's outline on the target
    QRect area;               // target pixels to visit
    quint32 opacity;          // 0...256
};

quint32 texel(const Job &job, int x, int y)
{
    const QRect &pixels = job.sourcePixels;
    if (x < pixels.left() || x > pixels.right() || y < pixels.top() || y > pixels.bottom())
        return 0;
    return reinterpret_cast<const quint32 *>(job.sourceBits + y * job.sourceStride)[x];
}

// The bilinear mix of the four texels around (x0 + dx/256, y0 + dy/256); texels outside the
// source count as transparent, which also softens the picture's edges.
inline quint32 sample(const Job &job, int x0, int y0, quint32 dx, quint32 dy)
{
    quint32 topLeft, topRight, bottomLeft, bottomRight;
    const QRect &pixels = job.sourcePixels;
    if (x0 >= pixels.left() && x0 < pixels.right() && y0 >= pixels.top() && y0 < pixels.bottom()) {
        const auto *top = reinterpret_cast<const quint32 *>(job.sourceBits + y0 * job.sourceStride) + x0;
        const auto *bottom = reinterpret_cast<const quint32 *>(job.sourceBits + (y0 + 1) * job.sourceStride) + x0;
        topLeft = top[0];
        topRight = top[1];
        bottomLeft = bottom[0];
        bottomRight = bottom[1];
    } else {
        topLeft = texel(job, x0, y0);
        topRight = texel(job, x0 + 1, y0);
        bottomLeft = texel(job, x0, y0 + 1);
        bottomRight = texel(job, x0 + 1, y0 + 1);
    }
    const quint32 top = mix256(topLeft, 256 - dx, topRight, dx);
    const quint32 bottom = mix256(bottomLeft, 256 - dx, bottomRight, dx);
    return mix256(top, 256 - dy, bottom, dy);
}

// The columns of a row that the picture's outline crosses, a pixel wider on each side.
bool rowSpan(const QPolygonF &quad, double y, int &first, int &last)
{
    double low = 1e300, high = -1e300;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = quad[i], b = quad[(i + 1) % 4];
        if ((a.y() <= y && b.y() >= y) || (b.y() <= y && a.y() >= y)) {
            const double x = a.y() == b.y() ? std::min(a.x(), b.x()) : a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            const double xEnd = a.y() == b.y() ? std::max(a.x(), b.x()) : x;
            low = std::min(low, x);
            high = std::max(high, xEnd);
        }
    }
    if (low > high)
        return false;
    first = int(std::floor(low)) - 2;
    last = int(std::ceil(high)) + 1;
    return true;
}

void drawRows(const Job &job, int firstRow, int endRow)
{
    const QTransform &m = job.targetToSource;
    // Sample points whose four texels all lie outside the source, in the shifted fixed point below.
    const qint64 minU = qint64(job.sourcePixels.left() + 1) << 16, maxU = qint64(job.sourcePixels.right() + 3) << 16;
    const qint64 minV = qint64(job.sourcePixels.top() + 1) << 16, maxV = qint64(job.sourcePixels.bottom() + 3) << 16;
    for (int y = firstRow; y < endRow; ++y) {
        int first, last;
        // Rows near the outline's corners are tested a pixel above and below as well.
        int spanFirst = job.area.right() + 1, spanLast = job.area.left() - 1;
        for (double probe : {y - 0.5, y + 0.5, y + 1.5}) {
            if (rowSpan(job.quad, probe, first, last)) {
                spanFirst = std::min(spanFirst, first);
                spanLast = std::max(spanLast, last);
            }
        }
        spanFirst = std::max(spanFirst, job.area.left());
        spanLast = std::min(spanLast, job.area.right());
        if (spanFirst > spanLast)
            continue;
        quint32 *row = reinterpret_cast<quint32 *>(job.targetBits + y * job.targetStride);
        const double cy = y + 0.5;
        // The exact source point every 16 pixels and straight steps in between, which saves a
        // division a pixel; where the perspective bends a stretch by more than a tenth of a
        // texel (checked at its middle), every pixel of it is placed exactly.
        const auto sourceAt = [&m, cy](double x, double &su, double &sv) {
            const double w = m.m13() * x + m.m23() * cy + m.m33();
            // Far outside (or at the horizon) only needs to stay far outside and finite.
            su = std::clamp((m.m11() * x + m.m21() * cy + m.m31()) / w - 0.5 + 2, -1e9, 1e9);
            sv = std::clamp((m.m12() * x + m.m22() * cy + m.m32()) / w - 0.5 + 2, -1e9, 1e9);
            if (!(w > 0))
                su = sv = -1e9;
        };
        const auto drawPixel = [&](int x, qint64 u, qint64 v) {
            if (u <= minU || u >= maxU || v <= minV || v >= maxV)
                return;
            const int x0 = int(u >> 16) - 2, y0 = int(v >> 16) - 2;
            quint32 pixel = sample(job, x0, y0, quint32(u >> 8) & 0xff, quint32(v >> 8) & 0xff);
            if (job.opacity < 256)
                pixel = byteMultiply(pixel, job.opacity * 255 / 256);
            const quint32 alpha = pixel >> 24;
            if (alpha != 0)
                row[x] = alpha == 255 ? pixel : pixel + byteMultiply(row[x], 255 - alpha);
        };
        double startU, startV;
        sourceAt(spanFirst + 0.5, startU, startV);
        for (int segment = spanFirst; segment <= spanLast; segment += 16) {
            const int segmentEnd = std::min(segment + 16, spanLast + 1);
            const int length = segmentEnd - segment;
            double endU, endV, middleU, middleV;
            sourceAt(segmentEnd + 0.5, endU, endV);
            sourceAt(segment + length / 2.0 + 0.5, middleU, middleV);
            const bool straight = std::abs((startU + endU) / 2 - middleU) < 0.1
                                  && std::abs((startV + endV) / 2 - middleV) < 0.1;
            if (straight) {
                // 16.16 fixed point, shifted by two texels so that every point of interest is positive.
                qint64 u = qint64(startU * 65536), v = qint64(startV * 65536);
                const qint64 stepU = qint64((endU - startU) * 65536 / length);
                const qint64 stepV = qint64((endV - startV) * 65536 / length);
                for (int x = segment; x < segmentEnd; ++x, u += stepU, v += stepV)
                    drawPixel(x, u, v);
            } else {
                for (int x = segment; x < segmentEnd; ++x) {
                    double u, v;
                    sourceAt(x + 0.5, u, v);
                    drawPixel(x, qint64(u * 65536), qint64(v * 65536));
                }
            }
            startU = endU;
            startV = endV;
        }
    }
}

}  // namespace

bool drawImage(QImage &target, const QImage &source, const QRectF &sourceRect,
               const QTransform &sourceToTarget, double opacity, const QRect &clip)
{
    if (target.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (source.format() != QImage::Format_ARGB32_Premultiplied && source.format() != QImage::Format_RGB32)
        return false;
    QPolygonF quad;
    for (const QPointF corner : {sourceRect.topLeft(), sourceRect.topRight(), sourceRect.bottomRight(), sourceRect.bottomLeft()}) {
        const double w = sourceToTarget.m13() * corner.x() + sourceToTarget.m23() * corner.y() + sourceToTarget.m33();
        if (w <= 1e-6)
            return false;
        quad << sourceToTarget.map(corner);
    }
    bool invertible = false;
    Job job;
    job.targetToSource = sourceToTarget.inverted(&invertible);
    if (!invertible)
        return true;  // a picture seen edge-on covers nothing
    // Taken once here: scanLine() on the worker threads would touch the image's shared state.
    job.targetBits = target.bits();
    job.targetStride = target.bytesPerLine();
    job.sourceBits = source.constBits();
    job.sourceStride = source.bytesPerLine();
    job.sourcePixels = sourceRect.toAlignedRect() & source.rect();
    job.quad = quad;
    job.area = quad.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & clip & target.rect();
    job.opacity = quint32(std::lround(std::clamp(opacity, 0.0, 1.0) * 256));
    if (job.area.isEmpty() || job.sourcePixels.isEmpty() || job.opacity == 0)
        return true;

    // Bands of rows on the thread pool; small pictures are not worth the hand-over.
    const int rows = job.area.height();
    const qint64 pixels = qint64(rows) * job.area.width();
    const int threads = std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, 16);
    const int bands = pixels < 65536 ? 1 : std::min(threads, std::max(1, rows / 16));
    if (bands == 1) {
        drawRows(job, job.area.top(), job.area.bottom() + 1);
        return true;
    }
    std::latch done(bands - 1);
    for (int band = 1; band < bands; ++band) {
        const int first = job.area.top() + rows * band / bands;
        const int end = job.area.top() + rows * (band + 1) / bands;
        QThreadPool::globalInstance()->start([&job, &done, first, end] {
            drawRows(job, first, end);
            done.count_down();
        });
    }
    drawRows(job, job.area.top(), job.area.top() + rows / bands);
    done.wait();
    return true;
}

}  // namespace platform::animation::imageWarp
