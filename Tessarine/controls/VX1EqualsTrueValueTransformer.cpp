#include "Tessarine/controls/VX1EqualsTrueValueTransformer.h"

#include "Tessarine/foundation/CollectionExtensions.h"

namespace Tessarine {

QVariant VX1EqualsTrueValueTransformer::transformedValue(const QVariant &value) const
{
    // A flag is a number too: true reads as 1.
    const bool number = isNumber(value) || value.typeId() == QMetaType::Bool;
    return QVariant(number && value.toDouble() == 1.0);
}

QVariant VX1EqualsTrueValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    const bool isTrue = value.typeId() == QMetaType::Bool && value.toBool();
    return QVariant(qint64(isTrue ? 1 : 0));
}

}  // namespace Tessarine
