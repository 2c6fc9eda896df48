#include "Tessarine/foundation/CollectionExtensions.h"

#include <QDebug>
#include <QStringList>

namespace Tessarine {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

std::optional<double> doubleAtIndex(const QVariantList& list, qsizetype index)
{
    const std::optional<QString> text = objectAtIndex<QString>(list, index);
    if (!text)
        return std::nullopt;
    return floatFromString(*text);
}

QString textForm(const QString& text) { return text; }
QString textForm(double number) { return numberText(number); }
QString textForm(qint64 number) { return QString::number(number); }
QString textForm(int number) { return QString::number(number); }

QString textForm(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return numberText(value.toDouble());
    if (value.canConvert<QString>())
        return value.toString();
    QString text;
    QDebug(&text).nospace() << value;
    return text;
}

qint64 wrappedIndex(qint64 index, qint64 count)
{
    if (count <= 0)
        return 0;
    if (index < 0)
        return (index % count + count) % count;
    if (index >= count)
        return index % count;
    return index;
}

std::pair<double, double> parseSemicolonPair(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char(';'));
    const double first = floatFromString(pieces.value(0)).value_or(0);
    const double second = pieces.size() > 1 ? floatFromString(pieces.at(1)).value_or(0) : 0;
    return {first, second};
}

QPointF pointFromName(const QString& name)
{
    const auto [x, y] = parseSemicolonPair(name);
    return {x, y};
}

QSizeF sizeFromName(const QString& name)
{
    const auto [width, height] = parseSemicolonPair(name);
    return {width, height};
}

} // namespace Tessarine
