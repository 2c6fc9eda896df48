#pragma once

#include "platform/imaging/Image.h"

#include <QRectF>

// The inner shadow a border casts into the picture it surrounds: the border mask blurred by
// shadowWidth times the picture's shorter side, inverted and cropped to the picture. Null when
// shadowWidth is not above 0 or the engine lacks a filter.
platform::imaging::Image innerShadowOf(const platform::imaging::Image &border, const QRectF &picture, double shadowWidth);
