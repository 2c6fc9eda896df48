#pragma once

#include "platform/animation/Layer.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <memory>

// Copies, hit testing and descriptions of layers.
namespace QVXExtension {

// A new layer of the receiver's class with its image (for an image layer) or contents, anchor
// point and its z, bounds, position, z position, contents gravity and rectangle, shadow colour,
// offset and radius, transform, sublayer transform, opacity, border colour and width and corner
// radius. Everything else has its initial value: no sublayers, shadow opacity, background
// colour, masking or hidden flag.
std::shared_ptr<platform::animation::Layer> duplicate(const platform::animation::Layer &layer);
// How opaque the layer's rendering is at the point (layer coordinates), from 0 to 1.
double transparencyAt(platform::animation::Layer &layer, const QPointF &point);
// The layer's description followed by its frame and contents rectangle.
QString fullDescription(const platform::animation::Layer &layer);
// Runs the layer changes in one transaction with implicit animations switched off.
void withoutAnimation(const std::function<void()> &changes);

}  // namespace QVXExtension
