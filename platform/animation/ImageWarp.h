#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <vector>

namespace platform::animation::imageWarp {

// Draws the part sourceRect of source (pixel coordinates) over target through a projective
// transform, with bilinear sampling and source-over blending, on several threads for large
// areas: the layer renderer's fast path for image contents. Pixels outside clip are left alone.
// Answers false, drawing nothing, when it cannot serve (formats other than premultiplied
// ARGB32 targets and 32-bit sources, or a transform that puts part of the picture behind the
// eye); the caller then draws with QPainter.
bool drawImage(QImage &target, const QImage &source, const QRectF &sourceRect,
               const QTransform &sourceToTarget, double opacity, const QRect &clip);

// One picture of a batch: the part sourceRect of source through a projective transform.
struct Picture {
    const QImage *source = nullptr;
    QRectF sourceRect;
    QTransform sourceToTarget;
    double opacity = 1;
};

// Draws the pictures in order, the first at the back, as drawImage would one after the other,
// in one pass over the rows: pixels that an opaque part of a later picture covers are not drawn
// at all. Answers false, drawing nothing, when drawImage would refuse any of them.
bool drawImages(QImage &target, const std::vector<Picture> &pictures, const QRect &clip);

}  // namespace platform::animation::imageWarp
