#include "library/foundation/VXNonNilNumberValueTransformer.h"

QVariant VXNonNilNumberValueTransformer::transformedValue(const QVariant &value) const
{
    return QVariant(value.isNull() ? 0.0 : value.toDouble());
}

QVariant VXNonNilNumberValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    return transformedValue(value);
}
