#include "library/foundation/VXNegateValueTransformer.h"

QVariant VXNegateValueTransformer::transformedValue(const QVariant &value) const
{
    return QVariant(-value.toDouble());
}

QVariant VXNegateValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    return transformedValue(value);
}
