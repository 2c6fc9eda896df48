#include "library/foundation/VXFileURLValueTransformer.h"

#include <QUrl>

QVariant VXFileURLValueTransformer::transformedValue(const QVariant &value) const
{
    return QVariant(QUrl::fromLocalFile(value.toString()));
}

QVariant VXFileURLValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    return QVariant(value.toUrl().toLocalFile());
}
