#include "Tessarine/expressions/PropertyListText.h"

#include "Tessarine/foundation/ScalarOperations.h"
#include "platform/foundation/PropertyList.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace Tessarine {

using platform::foundation::PropertyList;

QString propertyListText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        QStringList entries;
        const QVariantMap map = value.toMap();
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
            entries.append(entry.key() + QStringLiteral(" = ") + propertyListText(entry.value()));
        return QLatin1Char('{') + entries.join(QStringLiteral("; ")) + QLatin1Char('}');
    }
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant& item : value.toList())
            items.append(propertyListText(item));
        return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    case QMetaType::QString:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QMetaType::QByteArray:
        return QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        break;
    }
    if (PropertyList::isReal(value))
        return numberText(value.toDouble());
    if (value.canConvert<QString>())
        return value.toString();
    return QStringLiteral("<") + QString::fromLatin1(value.typeName() ? value.typeName() : "null") + QLatin1Char('>');
}

} // namespace Tessarine
