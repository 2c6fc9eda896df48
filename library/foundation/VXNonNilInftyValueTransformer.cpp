#include "library/foundation/VXNonNilInftyValueTransformer.h"

QVariant VXNonNilInftyValueTransformer::transformedValue(const QVariant &value) const
{
    if (value.isNull())
        return QVariant(1.0);
    const double number = value.toDouble();
    if (number <= 0)
        return QVariant(QString());
    return QVariant(number);
}

QVariant VXNonNilInftyValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    return QVariant(value.isNull() ? 0.0 : value.toDouble());
}
