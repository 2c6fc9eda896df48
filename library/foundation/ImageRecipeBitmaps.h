#pragma once

#include "platform/imaging/Image.h"

#include <QColor>
#include <QImage>

// Bitmaps, frozen copies and average colours of image recipes.
namespace QVXExtension {

// The image rendered over its extent (width and height truncated to whole pixels) into a new
// 8-bit premultiplied sRGB bitmap; null for an empty or endless extent.
QImage newCGImage(const platform::imaging::Image &image);
// The same bitmap, for views that show images; its size is the extent's.
QImage nsImage(const platform::imaging::Image &image);
// The image rendered once into 8-bit pixels over its extent, so that later changes of the
// recipe's inputs no longer reach it; the image itself when its extent is empty or endless.
platform::imaging::Image fixedImage(const platform::imaging::Image &image);
// The average over the extent as a straight (not premultiplied) colour; a fully transparent
// average is black with alpha 0. Calls from several threads take turns.
QColor averageColor(const platform::imaging::Image &image);

}  // namespace QVXExtension
