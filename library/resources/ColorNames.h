#pragma once

#include "platform/foundation/Color.h"

#include <QString>

#include <optional>

namespace QVXExtension {

// A colour name: numbers split at "/", else at single blanks, read by count as colour
// descriptions are (VXColor). When the first component is 0, as for any text that is not a
// number, an application image of that name is looked for first and gives a pattern.
platform::foundation::Color colorWithName(const QString &name);
// The style kit's colour of that name when the kit has one, else the colour description.
platform::foundation::Color colorWithName(const QString &name, const std::optional<QString> &styleKit);
// "%f %f %f %f": red, green, blue and alpha in the working RGB space; four zeros for a pattern
// or a colour without components.
QString name(const platform::foundation::Color &color);

}  // namespace QVXExtension
