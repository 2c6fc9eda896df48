#include "platform/foundation/ArchiveEncoder.h"

#include "platform/foundation/ArchiveError.h"

#include <cmath>

namespace platform::foundation {

namespace {

void requireFinite(const QString &key, double value)
{
    if (!std::isfinite(value)) {
        throw ArchiveError(ArchiveError::Kind::InvalidValue, key,
                           QStringLiteral("cannot encode a non-finite number under \"%1\"").arg(key));
    }
}

}  // namespace

QString ArchiveEncoder::typeKey() { return QStringLiteral("type"); }

ArchiveEncoder::ArchiveEncoder(const QVariantMap &userInfo) : m_userInfo(userInfo) {}

void ArchiveEncoder::setType(const QString &type) { encodeString(typeKey(), type); }

void ArchiveEncoder::encodeBool(const QString &key, bool value) { m_values.insert(key, value); }

void ArchiveEncoder::encodeInteger(const QString &key, qint64 value) { m_values.insert(key, value); }

void ArchiveEncoder::encodeDouble(const QString &key, double value)
{
    requireFinite(key, value);
    m_values.insert(key, value);
}

void ArchiveEncoder::encodeString(const QString &key, const QString &value) { m_values.insert(key, value); }

void ArchiveEncoder::encodeData(const QString &key, const QByteArray &value) { m_values.insert(key, value); }

void ArchiveEncoder::encodeNumbers(const QString &key, const QList<double> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (double value : values) {
        requireFinite(key, value);
        list.append(value);
    }
    m_values.insert(key, list);
}

void ArchiveEncoder::encodeList(const QString &key, const QVariantList &values) { m_values.insert(key, values); }

void ArchiveEncoder::encodeObject(const QString &key, const std::function<void(ArchiveEncoder &)> &write)
{
    ArchiveEncoder child(m_userInfo);
    write(child);
    m_values.insert(key, child.values());
}

void ArchiveEncoder::encodeObject(const QString &key, const ArchiveEncoder &child)
{
    m_values.insert(key, child.values());
}

}  // namespace platform::foundation
