#pragma once

#include "Tessarine/expressions/VXExpression.h"

#include <QString>

namespace Tessarine {

// Where the parser finds the variables a text names: variable sets and their scopes.
class VXVariableByName {
public:
    virtual ~VXVariableByName() = default;

    // The variable of that name, compared exactly as written, or none.
    virtual VXExpressionPointer operator[](const QString& name) const = 0;
};

} // namespace Tessarine
