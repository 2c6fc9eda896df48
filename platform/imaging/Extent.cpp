#include "platform/imaging/Extent.h"

#include <cfloat>
#include <cmath>

namespace platform::imaging::extent {

namespace {
// Half the largest double, so that x + width never overflows.
constexpr double half = DBL_MAX / 4;
constexpr double infiniteThreshold = 1e300;
// Pixel coordinates beyond this are not rendered. One below 2^30, so that the width of an
// infinite extent (twice the limit) fits an int, and QRect's own arithmetic on it too.
constexpr double pixelLimit = (1 << 30) - 1;
}  // namespace

QRectF infinite()
{
    return QRectF(-half, -half, 2 * half, 2 * half);
}

bool isInfinite(const QRectF &rect)
{
    return rect.width() >= infiniteThreshold || rect.height() >= infiniteThreshold;
}

bool isEmpty(const QRectF &rect)
{
    return !(rect.width() > 0) || !(rect.height() > 0);
}

QRectF united(const QRectF &a, const QRectF &b)
{
    if (isEmpty(a))
        return isEmpty(b) ? QRectF() : b;
    if (isEmpty(b))
        return a;
    if (isInfinite(a) || isInfinite(b))
        return infinite();
    return a.united(b);
}

QRectF intersected(const QRectF &a, const QRectF &b)
{
    if (isEmpty(a) || isEmpty(b))
        return QRectF();
    const QRectF result = a.intersected(b);
    return isEmpty(result) ? QRectF() : result;
}

QRectF transformed(const QRectF &rect, const QTransform &transform)
{
    if (isEmpty(rect))
        return QRectF();
    if (isInfinite(rect))
        return infinite();
    const QRectF result = transform.mapRect(rect);
    return isEmpty(result) ? QRectF() : result;
}

QRectF outset(const QRectF &rect, double dx, double dy)
{
    if (isEmpty(rect) || isInfinite(rect))
        return rect;
    const QRectF result = rect.adjusted(-dx, -dy, dx, dy);
    return isEmpty(result) ? QRectF() : result;
}

QRect integral(const QRectF &rect)
{
    if (isEmpty(rect))
        return QRect();
    const double left = std::floor(std::clamp(rect.left(), -pixelLimit, pixelLimit));
    const double bottom = std::floor(std::clamp(rect.top(), -pixelLimit, pixelLimit));
    const double right = std::ceil(std::clamp(rect.right(), -pixelLimit, pixelLimit));
    const double top = std::ceil(std::clamp(rect.bottom(), -pixelLimit, pixelLimit));
    if (right <= left || top <= bottom)
        return QRect();
    return QRect(int(left), int(bottom), int(right - left), int(top - bottom));
}

}  // namespace platform::imaging::extent
