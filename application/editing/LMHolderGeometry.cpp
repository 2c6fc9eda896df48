#include "application/editing/LMHolderGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LMHolderGeometry {

bool differs(double a, double b)
{
    return std::round((a - b) * 10000.0) != 0.0;
}

double normalisedRotation(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    double angle = std::fmod(degrees, 360.0);
    if (angle < 0)
        angle += 360.0;
    return angle >= 360.0 ? 0.0 : angle;
}

double clampedScale(double scale)
{
    return std::clamp(std::isfinite(scale) ? scale : 1.0, 0.01, 10.0);
}

double clampedAspectRatio(double ratio)
{
    return std::clamp(std::isfinite(ratio) ? ratio : 1.0, 0.05, 20.0);
}

CropPlan cropPlan(const QRectF &imageExtent, QSizeF area, double scale, const ImageTransform &image, bool highQuality)
{
    const double iw = std::max(imageExtent.width(), 1.0);
    const double ih = std::max(imageExtent.height(), 1.0);
    const double w = std::max(area.width(), 1.0);
    const double h = std::max(area.height(), 1.0);
    double zoom = scale / std::min(iw / w, ih / h);
    if (image.inside) {
        const double holderRatio = w / h;
        const double imageRatio = iw / ih;
        zoom *= std::min(holderRatio / imageRatio, imageRatio / holderRatio);
    }
    const double total = zoom * image.scale;
    const double affineScale = highQuality ? 1.0 : total;
    const double lanczos = highQuality ? total : 1.0;
    const double cw = w * scale / lanczos;
    const double ch = h * scale / lanczos;

    // Row vectors: each factor is applied after the ones to its left.
    QTransform transform = QTransform::fromTranslate(-imageExtent.x(), -imageExtent.y());
    if (image.flipped)
        transform *= QTransform(-1, 0, 0, 1, iw, 0);
    transform *= QTransform::fromScale(affineScale, affineScale);
    transform *= QTransform::fromTranslate(-affineScale * iw / 2, -affineScale * ih / 2);
    QTransform rotation;
    rotation.rotate(image.rotation);
    transform *= rotation;
    transform *= QTransform::fromTranslate(cw / 2 + cw * (image.position.x() - 0.5),
                                           ch / 2 + ch * (image.position.y() - 0.5));
    return {transform, QSizeF(cw, ch), lanczos};
}

namespace {

double ratioOf(QSizeF size)
{
    return std::max(size.width(), 1.0) / std::max(size.height(), 1.0);
}

}  // namespace

Snap snapAt(QPointF position, double scale, QSizeF holder, QSizeF image, double rotation, bool inside)
{
    const double A = ratioOf(holder);
    const double a = ratioOf(image);
    const double theta = rotation * M_PI / 180.0;
    const double px = position.x();
    const double py = 0.5 + (position.y() - 0.5) / A;
    double w = 0;
    double h = 0;
    if (a < A) {
        w = scale * (inside ? a / A : 1.0);
        h = w / a;
    } else {
        h = scale * (inside ? A / a : 1.0) / A;
        w = h * a;
    }
    const double c = std::cos(theta);
    const double n = std::sin(theta);
    Snap snap;
    snap.points[0] = {px, py};
    snap.points[1] = {px - c * w / 2 + n * h / 2, py + n * w / 2 + c * h / 2};
    snap.points[2] = {px - c * w / 2 - n * h / 2, py + n * w / 2 - c * h / 2};
    snap.points[3] = {px + c * w / 2 - n * h / 2, py - n * w / 2 - c * h / 2};
    snap.points[4] = {px + c * w / 2 + n * h / 2, py - n * w / 2 + c * h / 2};
    const std::array<QPointF, 3> targets = {QPointF(0.5, 0.5), QPointF(0, 0.5 - 0.5 / A), QPointF(1, 0.5 + 0.5 / A)};
    snap.targets[0] = targets[0];
    snap.distances[0] = targets[0] - snap.points[0];
    for (int i = 1; i < 5; ++i) {
        double bestX = std::numeric_limits<double>::infinity();
        double bestY = bestX;
        for (const QPointF &target : targets) {
            const double dx = target.x() - snap.points[i].x();
            if (std::abs(dx) < bestX) {
                bestX = std::abs(dx);
                snap.distances[i].setX(dx);
                snap.targets[i].setX(target.x());
            }
            const double dy = target.y() - snap.points[i].y();
            if (std::abs(dy) < bestY) {
                bestY = std::abs(dy);
                snap.distances[i].setY(dy);
                snap.targets[i].setY(target.y());
            }
        }
    }
    return snap;
}

QPointF snapImageCenter(QPointF position, QSizeF holder, QSizeF image, const ImageTransform &transform)
{
    const double A = ratioOf(holder);
    double thresholdX = 5.0 / std::max(holder.width(), 1.0);
    double thresholdY = 5.0 / std::max(holder.height(), 1.0);
    const Snap snap = snapAt(position, transform.scale, holder, image, transform.rotation, transform.inside);
    QPointF result = position;
    for (const QPointF &distance : snap.distances) {
        if (thresholdX > std::abs(distance.x())) {
            result.setX(position.x() + distance.x());
            thresholdX = std::abs(distance.x());
        }
        if (thresholdY > std::abs(distance.y())) {
            result.setY(position.y() + A * distance.y());
            thresholdY = std::abs(distance.y());
        }
    }
    return result;
}

double snapImageScale(double scale, QSizeF holder, QSizeF image, const ImageTransform &transform)
{
    double best = 10.0 / std::max(std::min(holder.width(), holder.height()), 1.0);
    const Snap snap = snapAt(transform.position, scale, holder, image, transform.rotation, transform.inside);
    double result = scale;
    for (int i = 1; i < 5; ++i) {
        const QPointF o = snap.points[i] - snap.points[0];
        const QPointF toTarget = snap.targets[i] - snap.points[0];
        if (o.x() != 0) {
            const double qx = toTarget.x() / o.x();
            const double ex = std::abs((qx - 1) / o.x()) / 2;
            if (ex < best) {
                result = scale * qx;
                best = ex;
            }
        }
        if (o.y() != 0) {
            const double qy = toTarget.y() / o.y();
            const double ey = std::abs((qy - 1) / o.y()) / 2;
            if (ey < best) {
                result = scale * qy;
                best = ey;
            }
        }
    }
    return result;
}

double maxCanvasWidth(QSizeF image, QSizeF canvas, QSizeF holderSize, double imageScale, bool inside)
{
    const double iw = image.width();
    const double ih = image.height();
    const double A = canvas.width() / canvas.height();
    // The holder's own width to height in pixels: its sizes are fractions of the canvas's width
    // and height, so the canvas ratio counts once.
    const double k = (canvas.width() * holderSize.width()) / (canvas.height() * holderSize.height());
    const double w1 = std::min(iw, ih * k);
    const double h1 = std::min(ih, iw / k);
    double m = imageScale;
    if (inside)
        m *= std::min(w1 / (iw * h1 / ih), h1 / (ih * w1 / iw));
    return std::min(w1 / m / holderSize.width(), A * (h1 / m / holderSize.height()));
}

double adaptedRenderTimeFactor(double factor, double &lastTime, double renderTime, double screenScale)
{
    constexpr double rate = 40.0;
    const double upper = 10.0 * screenScale;
    const auto limited = [upper](double value) { return std::clamp(value, 1.0, std::max(upper, 1.0)); };
    if (std::min(lastTime, renderTime) >= 4.0 / rate) {
        lastTime = 0;
        return limited(std::round(std::sqrt(rate * renderTime)) * factor);
    }
    if (std::max(lastTime, renderTime) <= 0.1 / rate) {
        const double longer = std::max(lastTime, renderTime);
        lastTime = 0;
        return limited((2 * factor + std::round(std::sqrt(rate * longer)) * factor) / 3);
    }
    lastTime = renderTime;
    return factor;
}

Watermark watermark(double ratio, QSizeF image)
{
    const double shrink = std::pow(ratio, 0.75);
    const double width = 0.21 / shrink;
    const double height = width * ratio * image.height() / std::max(image.width(), 1.0);
    return {QSizeF(width, height), 0.02 / shrink};
}

QPointF watermarkPosition(const Watermark &mark, double ratio, double heightAfterSizing)
{
    return {1.0 - (mark.size.width() / 2 + mark.margin), mark.margin * ratio + heightAfterSizing / 2};
}

}  // namespace LMHolderGeometry
