#include "Tessarine/colour/NSColorDataTransformer.h"

#include "Tessarine/foundation/ColorAdjustments.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/QColorBridge.h"

#include <QColor>
#include <QDebug>

using platform::foundation::Color;
using platform::foundation::Log;

namespace Tessarine {

namespace {

QString describe(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("nil");
    QString text;
    QDebug(&text).nospace() << value;
    return text;
}

}  // namespace

QMetaType NSColorDataTransformer::transformedValueClass()
{
    return QMetaType::fromType<Color>();
}

QVariant NSColorDataTransformer::transformedValue(const QVariant &value) const
{
    if (value.typeId() != QMetaType::QByteArray) {
        Log::warning(QStringLiteral("NSColorDataTransformer did not Data to convert, instead got ") + describe(value));
        return QVariant();
    }
    return QVariant::fromValue(color(value.toByteArray()));
}

QVariant NSColorDataTransformer::reverseTransformedValue(const QVariant &value) const
{
    QByteArray archived;
    if (value.metaType() == QMetaType::fromType<Color>())
        archived = data(value.value<Color>());
    else if (value.typeId() == QMetaType::QColor)
        archived = data(platform::imaging::colorFromQColor(value.value<QColor>()));
    if (archived.isEmpty()) {
        Log::warning(QStringLiteral("NSColorDataTransformer did not get NSColor to convert, instead got ")
                     + describe(value));
        return QVariant();
    }
    return archived;
}

}  // namespace Tessarine
