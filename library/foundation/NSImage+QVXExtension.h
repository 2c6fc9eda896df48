#pragma once

#include <QImage>
#include <QString>

namespace QVXExtension {

// The image of the first file of the folder named name (any extension) that reads as an image;
// a null image when none does.
QImage imageNamed(const QString &name, const QString &folder);

}  // namespace QVXExtension
