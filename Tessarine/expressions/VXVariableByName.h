#pragma once

#include <QString>

#include <memory>

namespace Tessarine {

class VXVariable;

// Where the parser finds the variables a text names: variable sets and their scopes.
class VXVariableByName {
public:
    virtual ~VXVariableByName() = default;

    // The variable of that name, compared exactly as written, or none.
    virtual std::shared_ptr<VXVariable> operator[](const QString& name) const = 0;
    // The lookup's variables for logs.
    virtual QString description() const = 0;
};

} // namespace Tessarine
