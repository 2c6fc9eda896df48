#pragma once

#include "platform/imaging/Image.h"

#include <QImage>
#include <QString>

namespace QVXExtension {

// The image of the first regular file of the folder named name (any extension) that reads as an
// image; a null image when none does.
QImage imageNamed(const QString &name, const QString &folder);
// The bitmap as an image recipe; a null recipe (with a warning) for a null bitmap.
platform::imaging::Image ciImage(const QImage &image);

}  // namespace QVXExtension
