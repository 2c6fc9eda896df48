#pragma once

#include <QString>

namespace Tessarine {

// The number in its shortest form that reads back exactly, with at least one digit after the
// point: 640 as "640.0", 0.1 as "0.1".
QString floatingPointDescription(double number);

}  // namespace Tessarine
