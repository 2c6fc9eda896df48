#pragma once

// The four edges of a rectangle as a set (y grows upwards: maxY is the top edge).

#include <QFlags>
#include <QString>

namespace Tessarine {

enum class VXSide { minX = 1, maxX = 2, minY = 4, maxY = 8 };
Q_DECLARE_FLAGS(VXSides, VXSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(VXSides)

// "[minX, maxY]": the contained edges in the order minX, maxX, minY, maxY; "[]" when empty.
QString debugDescription(VXSides sides);

} // namespace Tessarine
