#pragma once

#include "platform/imaging/Image.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace QVXExtension {

// The image of the first regular file of the folder named name (any extension) that reads as an
// image; a null image when none does. With a bounding size, a larger image is decoded shrunk to
// fit inside it, its proportions kept, so that no full-size copy is ever held.
QImage imageNamed(const QString &name, const QString &folder, const QSize &bounds = {});
// The image shrunk to fit inside the bounds, its proportions kept; as it is when it fits already
// or the bounds are empty.
QImage fittedWithin(const QImage &image, const QSize &bounds);
// The bitmap as an image recipe; a null recipe (with a warning) for a null bitmap.
platform::imaging::Image ciImage(const QImage &image);

}  // namespace QVXExtension
