#pragma once

#include "platform/imaging/Image.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

// The arithmetic of flattening one placed holder onto the one behind it: each holder's finished
// image turned about its centre and put at its place on a canvas of pixels, the first composited
// over the second, and the place of the result in canvas fractions.
namespace LMHolderMerge {

// Where a holder lies: its centre and size in canvas fractions, its turn about the viewer's
// axis in degrees.
struct Placement {
    QPointF position;
    QSizeF size;
    double rotationZ = 0;
};

struct Result {
    // Each holder's image at its place, then the composite.
    platform::imaging::Image placedTop;
    platform::imaging::Image placedBottom;
    platform::imaging::Image image;
    // Centre and size of the composite in canvas fractions.
    QPointF location;
    QSizeF size;
};

// The image (made at the origin, of the holder's pixel size) on a canvas of `canvas` pixels.
platform::imaging::Image placed(const platform::imaging::Image &image, const Placement &placement, QSizeF canvas);

// `top` over `bottom`, each at its placement; the result covers both.
Result merged(const platform::imaging::Image &top, const Placement &topPlacement,
              const platform::imaging::Image &bottom, const Placement &bottomPlacement, QSizeF canvas);

// What the merge drops, one "\n"-led line each: depth when the two depths add up to a hundredth
// or more, the turns about x and y when they add up to a tenth of a degree or more. A turn is
// the sum of |rotation x| and |rotation y| of one holder.
QString ignoredAttributes(double depthS, double depthB, double turnsS, double turnsB);

}  // namespace LMHolderMerge
