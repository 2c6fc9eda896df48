#include "library/foundation/VXStatusNotInProgressValueTransformer.h"

QVariant VXStatusNotInProgressValueTransformer::transformedValue(const QVariant &value) const
{
    return QVariant(value.toInt() != 0 ? 1 : 0);
}
