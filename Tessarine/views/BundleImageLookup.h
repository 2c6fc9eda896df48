#pragma once

#include <QImage>
#include <QString>

namespace platform::foundation {
class Bundle;
}

namespace Tessarine {

// A bundle's image by resource name: the name as given when it carries an image extension, else
// the first of "png", "tiff", "jpg" and "gif" that the bundle holds. A null image when none.
// Each name is looked up and read once per bundle folder; later calls share that image.
QImage imageForResource(const platform::foundation::Bundle &bundle, const QString &name);

}  // namespace Tessarine
