#pragma once

#include "Tessarine/expressions/VXExpression.h"

namespace Tessarine {

// How an iterator divides its range: into a number of steps (the expression's value to the
// nearest integer) or by a step size.
class VXIteratorStride {
public:
    enum class Kind { steps, stepSize };

    static VXIteratorStride steps(VXExpressionPointer count);
    static VXIteratorStride stepSize(VXExpressionPointer size);

    Kind kind() const { return m_kind; }
    const VXExpressionPointer& expression() const { return m_expression; }

    // "Step By " + the size, or the count + " Steps".
    QString description() const;

private:
    VXIteratorStride(Kind kind, VXExpressionPointer expression);

    Kind m_kind;
    VXExpressionPointer m_expression;
};

} // namespace Tessarine
