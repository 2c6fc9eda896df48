#pragma once

#include <QString>

namespace Tessarine {

// The text's translation from the program's default string table; the text itself without one.
// The translated box, button and label take their interface texts through it.
QString translatedFromMainBundle(const QString &text);

}  // namespace Tessarine
