#pragma once

#include "Tessarine/colour/VXGradient.h"

#include <QList>

#include <optional>
#include <utility>

namespace Tessarine {

class VXXMLNode;

// Gradients of SVG "linearGradient" and "radialGradient" elements. Only the geometry
// attributes, "gradientTransform" and the stops are read: coordinates count in the user space of
// the element that uses the gradient, and gradient units, spread methods, focal points and
// references to other gradients ("xlink:href") are ignored, so one gradient never leads to
// another.
namespace VXGradientSVG {

// The gradient of the element, with a new id; none for any other element.
std::optional<VXGradient> gradient(const VXXMLNode &svgNode);

// The colours and locations of the "stop" children: each stop's "offset" (a plain number) and
// its style's "stop-color" with "stop-opacity". No colour gives white to black; counts that do
// not match give the colours without locations, spread evenly. Both with a warning.
std::pair<QList<VXRGBColor>, std::optional<QList<double>>> colorStops(const VXXMLNode &svgNode);

}  // namespace VXGradientSVG

}  // namespace Tessarine
