#include "Tessarine/expressions/VXIteratorStride.h"

namespace Tessarine {

VXIteratorStride::VXIteratorStride(Kind kind, VXExpressionPointer expression)
    : m_kind(kind), m_expression(std::move(expression))
{
}

VXIteratorStride VXIteratorStride::steps(VXExpressionPointer count)
{
    return VXIteratorStride(Kind::steps, std::move(count));
}

VXIteratorStride VXIteratorStride::stepSize(VXExpressionPointer size)
{
    return VXIteratorStride(Kind::stepSize, std::move(size));
}

QString VXIteratorStride::description() const
{
    if (m_kind == Kind::stepSize)
        return QStringLiteral("Step By ") + m_expression->description();
    return m_expression->description() + QStringLiteral(" Steps");
}

} // namespace Tessarine
