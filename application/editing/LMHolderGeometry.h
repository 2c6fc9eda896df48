#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <array>

// The arithmetic of an image inside its holder, free of any view: the crop transform, the limits
// and rounding of the transform's values, snapping, the largest useful canvas width, the preview
// resolution's adaptation to slow renders and the watermark's place. Positions are fractions of
// the holder (x from the left, y from the bottom), angles degrees counter-clockwise.
namespace LMHolderGeometry {

// Two values differ when they differ in the first four decimals (round((a − b) × 10000) ≠ 0).
bool differs(double a, double b);
// Brought into 0 ..< 360.
double normalisedRotation(double degrees);
double clampedScale(double scale);
double clampedAspectRatio(double ratio);

// What the crop of an image of `imageSize` for an area of `area` points at `scale` needs.
struct CropPlan {
    QTransform transform;  // image space → crop space (y up)
    QSizeF cropSize;       // the affine step's output rectangle, from the origin
    double lanczosScale;   // 1 without the high-quality step
};
struct ImageTransform {
    QPointF position{0.5, 0.5};
    double scale = 1.0;
    double rotation = 0.0;
    bool flipped = false;
    bool inside = true;
};
CropPlan cropPlan(const QRectF &imageExtent, QSizeF area, double scale, const ImageTransform &image,
                  bool highQuality);

// The image's centre and corners in holder widths, the targets each snaps to and the distances.
struct Snap {
    std::array<QPointF, 5> distances;
    std::array<QPointF, 5> targets;
    std::array<QPointF, 5> points;
};
Snap snapAt(QPointF position, double scale, QSizeF holder, QSizeF image, double rotation, bool inside);
// The position moved onto the nearest centre line or edge within 5 points on each axis.
QPointF snapImageCenter(QPointF position, QSizeF holder, QSizeF image, const ImageTransform &transform);
// The scale at which a corner meets an edge, when one is near enough.
double snapImageScale(double scale, QSizeF holder, QSizeF image, const ImageTransform &transform);

// The canvas width above which the image would be enlarged.
double maxCanvasWidth(QSizeF image, QSizeF canvas, QSizeF holderSize, double imageScale, bool inside);

// The divisor of the screen scale after a render of `renderTime` seconds; `lastTime` is the
// render time kept from before and is updated.
double adaptedRenderTimeFactor(double factor, double &lastTime, double renderTime, double screenScale);

// The watermark's size (fractions of the canvas) for a canvas of width-to-height ratio `ratio`
// and an image of `image` pixels, and its margin in canvas widths.
struct Watermark {
    QSizeF size;
    double margin;
};
Watermark watermark(double ratio, QSizeF image);
// The centre for the watermark's height as the holder reads it after its size was set.
QPointF watermarkPosition(const Watermark &mark, double ratio, double heightAfterSizing);

}  // namespace LMHolderGeometry
