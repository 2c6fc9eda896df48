#pragma once

#include "Tessarine/expressions/VXVariableByName.h"
#include "platform/imaging/Filter.h"

#include <QMap>
#include <QString>

#include <functional>

namespace Tessarine {

// Transfers the values of variables into a filter whose inputs are not plain numbers named after
// the variables. Variables are found by name (a variable set searches its parents too).
using VXFilterUpdateFunction = std::function<void(const VXVariableByName& variables, platform::imaging::Filter& filter)>;

// Sets "inputTransform" to a translation by (x, y): x is "xTranslation" plus "xOffset" when both
// exist, "xTranslation" alone when there is no offset, 0 without "xTranslation"; y likewise.
const VXFilterUpdateFunction& kVXTransformUpdateFunction();

// Update function by filter name: "CIAffineTransform" only. Made on first use.
const QMap<QString, VXFilterUpdateFunction>& kVXFilterUpdateFunctions();

} // namespace Tessarine
