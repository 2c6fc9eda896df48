#pragma once

#include "Tessarine/expressions/VXExpression.h"

#include <QString>

#include <map>
#include <memory>
#include <typeindex>

namespace Tessarine {

class VXFunction;
class VXOperator;

// The names of the function and operator nodes, the parser's way from text to node classes. Both
// tables are made on first use and never change.

struct VXFunctionTableEntry {
    std::type_index nodeClass;
    std::shared_ptr<VXFunction> (*make)(const VXExpressionList& parameters);
};

struct VXOperatorTableEntry {
    int priority;
    std::type_index nodeClass;
    std::shared_ptr<VXOperator> (*make)(const VXExpressionList& parameters);
};

// Lower-case function name to node class: "sin", "cos", "switch", "interpolate", "random".
const std::map<QString, VXFunctionTableEntry>& kVXFunctionTable();
// Operator symbol to priority and node class: "+" and "-" 20, "*", "/" and "%" 40.
const std::map<QString, VXOperatorTableEntry>& kVXOperatorTable();

} // namespace Tessarine
