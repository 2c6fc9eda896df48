#include "library/foundation/VXNonNil1NumberValueTransformer.h"

QVariant VXNonNil1NumberValueTransformer::transformedValue(const QVariant &value) const
{
    return QVariant(value.isNull() ? 1.0 : value.toDouble());
}

QVariant VXNonNil1NumberValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    return transformedValue(value);
}
