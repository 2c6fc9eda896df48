#pragma once

#include "platform/appkit/Image.h"

#include <QString>

namespace Tessarine {

// The framework bundle's image file "<name>.<extension>", read once by the caller and kept; an
// empty image, after the warning "Warning: Image <name> is missing.", when there is none.
platform::appkit::Image frameworkImage(const QString &name, const QString &extension);

}  // namespace Tessarine
