#include "platform/foundation/PropertyList.h"

#include "platform/foundation/PropertyListFormats.h"
#include "platform/foundation/RegularFile.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace platform::foundation {

using namespace propertylistformats;

namespace {

// Far above any settings or preset file; keeps a wrong path (a film, a disk image) from being
// read whole into memory.
constexpr qint64 maximumPropertyListSize = 64 * 1024 * 1024;

}  // namespace

bool PropertyList::isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return isReal(value);
    }
}

bool PropertyList::isReal(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

QString PropertyList::description(const QVariant &value, const ValueText &valueText)
{
    QStringList parts;
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
            parts.append(entry.key() + QStringLiteral(" = ") + description(entry.value(), valueText));
        return QLatin1Char('{') + parts.join(QStringLiteral("; ")) + QLatin1Char('}');
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        for (const QVariant &element : value.toList())
            parts.append(description(element, valueText));
        return QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    default:
        break;
    }
    if (valueText) {
        if (std::optional<QString> text = valueText(value))
            return *std::move(text);
    }
    if (!value.isValid())
        return QStringLiteral("nil");
    // Bytes are no text: read as one they would spill control characters and line breaks into
    // the log.
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
    if (value.canConvert<QString>())
        return value.toString();
    QString text;
    QDebug(&text).nospace() << value;
    return text;
}

std::optional<QVariant> PropertyList::read(const QByteArray &data, QString *error)
{
    if (data.isEmpty()) {
        setError(error, QStringLiteral("empty property list"));
        return std::nullopt;
    }
    return looksBinary(data) ? readBinary(data, error) : readXml(data, error);
}

std::optional<QVariant> PropertyList::readFile(const QString &path, QString *error)
{
    QString reason;
    const std::optional<QByteArray> data = RegularFile::read(path, maximumPropertyListSize, &reason);
    if (!data) {
        setError(error, QStringLiteral("cannot read %1: %2").arg(path, reason));
        return std::nullopt;
    }
    std::optional<QVariant> value = read(*data, &reason);
    if (!value)
        setError(error, QStringLiteral("%1: %2").arg(path, reason));
    return value;
}

std::optional<QByteArray> PropertyList::write(const QVariant &value, Format format, QString *error)
{
    return format == Format::Binary ? writeBinary(value, error) : writeXml(value, error);
}

bool PropertyList::writeFile(const QString &path, const QVariant &value, Format format, QString *error)
{
    const std::optional<QByteArray> data = write(value, format, error);
    if (!data)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size() || !file.commit()) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

}  // namespace platform::foundation
