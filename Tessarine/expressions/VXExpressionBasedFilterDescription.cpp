/*
 * Supplies one shared, constant description of a transform filter, built by the first call.
 */
#include "Tessarine/expressions/VXExpressionBasedFilterDescription.h"

namespace Tessarine {

const VXExpressionBasedFilterDescription& kVXTransformFilter()
{
    // The static is initialised once, even when first calls coincide, and references to it stay
    // valid until program exit. Only "rotation" carries a pair of limits.
    static const VXExpressionBasedFilterDescription description{
        QStringLiteral("CIAffineTransform"),
        {
            {QStringLiteral("x"), {QStringLiteral("linear"), {}, std::nullopt}},
            {QStringLiteral("y"), {QStringLiteral("linear"), {{QStringLiteral("proxy1"), QStringLiteral("proxy2")}}, std::nullopt}},
            {QStringLiteral("rotation"), {QStringLiteral("sinus"), {}, std::pair(-15.0, 15.0)}},
            {QStringLiteral("widthStrech"), {QStringLiteral("one"), {}, std::nullopt}},
            {QStringLiteral("heightStrech"), {QStringLiteral("one"), {}, std::nullopt}},
        },
    };
    return description;
}

} // namespace Tessarine
