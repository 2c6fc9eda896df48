#include "platform/foundation/ArchiveDecoder.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/PropertyList.h"

#include <cmath>
#include <limits>

namespace platform::foundation {

namespace {

bool isNull(const QVariant &value) { return !value.isValid() || value.isNull(); }

QString kindName(const QVariant &value)
{
    if (PropertyList::isNumber(value))
        return QStringLiteral("number");
    switch (value.typeId()) {
    case QMetaType::Bool: return QStringLiteral("bool");
    case QMetaType::QString: return QStringLiteral("string");
    case QMetaType::QByteArray: return QStringLiteral("data");
    case QMetaType::QVariantList: return QStringLiteral("list");
    case QMetaType::QVariantMap: return QStringLiteral("object");
    case QMetaType::QDateTime: return QStringLiteral("date");
    default: return QString::fromLatin1(value.typeName());
    }
}

[[noreturn]] void mismatch(const QString &path, const QString &expected, const QVariant &found)
{
    throw ArchiveError(ArchiveError::Kind::TypeMismatch, path,
                       QStringLiteral("expected %1 at \"%2\", found %3").arg(expected, path, kindName(found)));
}

bool toBool(const QString &path, const QVariant &value)
{
    if (value.typeId() != QMetaType::Bool)
        mismatch(path, QStringLiteral("bool"), value);
    return value.toBool();
}

double toDouble(const QString &path, const QVariant &value)
{
    if (!PropertyList::isNumber(value))
        mismatch(path, QStringLiteral("number"), value);
    return value.toDouble();
}

qint64 toInteger(const QString &path, const QVariant &value)
{
    if (!PropertyList::isNumber(value))
        mismatch(path, QStringLiteral("integer"), value);
    if (value.typeId() == QMetaType::ULongLong) {
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            mismatch(path, QStringLiteral("integer in range"), value);
        return qint64(value.toULongLong());
    }
    if (PropertyList::isReal(value)) {
        const double number = value.toDouble();
        // 2^63 itself is out of range; every double below it converts exactly.
        const bool inRange = number >= -9223372036854775808.0 && number < 9223372036854775808.0;
        if (!inRange || std::trunc(number) != number)
            mismatch(path, QStringLiteral("whole number"), value);
        return qint64(number);
    }
    return value.toLongLong();
}

QString toString(const QString &path, const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        mismatch(path, QStringLiteral("string"), value);
    return value.toString();
}

QByteArray toData(const QString &path, const QVariant &value)
{
    if (value.typeId() != QMetaType::QByteArray)
        mismatch(path, QStringLiteral("data"), value);
    return value.toByteArray();
}

QVariantList toList(const QString &path, const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        mismatch(path, QStringLiteral("list"), value);
    return value.toList();
}

QList<double> toNumbers(const QString &path, const QVariant &value)
{
    const QVariantList list = toList(path, value);
    QList<double> numbers;
    numbers.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        numbers.append(toDouble(QStringLiteral("%1[%2]").arg(path).arg(i), list.at(i)));
    return numbers;
}

QVariantMap toMap(const QString &path, const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        mismatch(path, QStringLiteral("object"), value);
    return value.toMap();
}

}  // namespace

ArchiveDecoder::ArchiveDecoder(const QVariantMap &values, const QVariantMap &userInfo, const QString &path)
    : m_values(values), m_userInfo(userInfo), m_path(path)
{
}

ArchiveDecoder ArchiveDecoder::fromValue(const QVariant &value, const QVariantMap &userInfo)
{
    return ArchiveDecoder(toMap(QString(), value), userInfo);
}

QString ArchiveDecoder::pathFor(const QString &key) const
{
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

bool ArchiveDecoder::contains(const QString &key) const
{
    const auto found = m_values.constFind(key);
    return found != m_values.constEnd() && !isNull(*found);
}

bool ArchiveDecoder::isNumber(const QString &key) const { return PropertyList::isNumber(m_values.value(key)); }
bool ArchiveDecoder::isString(const QString &key) const { return m_values.value(key).typeId() == QMetaType::QString; }
bool ArchiveDecoder::isList(const QString &key) const { return m_values.value(key).typeId() == QMetaType::QVariantList; }
bool ArchiveDecoder::isObject(const QString &key) const { return m_values.value(key).typeId() == QMetaType::QVariantMap; }

QVariant ArchiveDecoder::required(const QString &key) const
{
    if (!contains(key)) {
        throw ArchiveError(ArchiveError::Kind::MissingKey, pathFor(key),
                           QStringLiteral("missing key \"%1\"").arg(pathFor(key)));
    }
    return m_values.value(key);
}

QString ArchiveDecoder::type() const { return decodeString(ArchiveEncoder::typeKey()); }

bool ArchiveDecoder::decodeBool(const QString &key) const { return toBool(pathFor(key), required(key)); }
qint64 ArchiveDecoder::decodeInteger(const QString &key) const { return toInteger(pathFor(key), required(key)); }
double ArchiveDecoder::decodeDouble(const QString &key) const { return toDouble(pathFor(key), required(key)); }
QString ArchiveDecoder::decodeString(const QString &key) const { return toString(pathFor(key), required(key)); }
QByteArray ArchiveDecoder::decodeData(const QString &key) const { return toData(pathFor(key), required(key)); }
QList<double> ArchiveDecoder::decodeNumbers(const QString &key) const { return toNumbers(pathFor(key), required(key)); }
QVariantList ArchiveDecoder::decodeList(const QString &key) const { return toList(pathFor(key), required(key)); }

ArchiveDecoder ArchiveDecoder::decodeObject(const QString &key) const
{
    return ArchiveDecoder(toMap(pathFor(key), required(key)), m_userInfo, pathFor(key));
}

std::vector<ArchiveDecoder> ArchiveDecoder::decodeObjectList(const QString &key) const
{
    const QVariantList list = decodeList(key);
    std::vector<ArchiveDecoder> nodes;
    nodes.reserve(size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString elementPath = QStringLiteral("%1[%2]").arg(pathFor(key)).arg(i);
        nodes.emplace_back(toMap(elementPath, list.at(i)), m_userInfo, elementPath);
    }
    return nodes;
}

std::optional<bool> ArchiveDecoder::decodeBoolIfPresent(const QString &key) const
{
    return contains(key) ? std::optional(decodeBool(key)) : std::nullopt;
}

std::optional<qint64> ArchiveDecoder::decodeIntegerIfPresent(const QString &key) const
{
    return contains(key) ? std::optional(decodeInteger(key)) : std::nullopt;
}

std::optional<double> ArchiveDecoder::decodeDoubleIfPresent(const QString &key) const
{
    return contains(key) ? std::optional(decodeDouble(key)) : std::nullopt;
}

std::optional<QString> ArchiveDecoder::decodeStringIfPresent(const QString &key) const
{
    return contains(key) ? std::optional(decodeString(key)) : std::nullopt;
}

std::optional<QByteArray> ArchiveDecoder::decodeDataIfPresent(const QString &key) const
{
    return contains(key) ? std::optional(decodeData(key)) : std::nullopt;
}

std::optional<QList<double>> ArchiveDecoder::decodeNumbersIfPresent(const QString &key) const
{
    return contains(key) ? std::optional(decodeNumbers(key)) : std::nullopt;
}

std::optional<QVariantList> ArchiveDecoder::decodeListIfPresent(const QString &key) const
{
    return contains(key) ? std::optional(decodeList(key)) : std::nullopt;
}

std::optional<ArchiveDecoder> ArchiveDecoder::decodeObjectIfPresent(const QString &key) const
{
    return contains(key) ? std::optional(decodeObject(key)) : std::nullopt;
}

}  // namespace platform::foundation
