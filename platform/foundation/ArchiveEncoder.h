#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace platform::foundation {

// Writes one node of a keyed save form: a dictionary of keys to values. The finished tree is a
// plain property-list value (QVariantMap, QVariantList, qint64, double, bool, QString,
// QByteArray), so it is stored with PropertyList::write and read back with ArchiveDecoder.
//
//   ArchiveEncoder encoder;
//   encoder.setType(QStringLiteral("rgb"));
//   encoder.encodeNumbers(QStringLiteral("components"), {r, g, b, a});
//   encoder.encodeObject(QStringLiteral("style"), [&](ArchiveEncoder &style) {
//       style.encodeDouble(QStringLiteral("width"), 2.0);
//   });
//   PropertyList::writeFile(path, encoder.values());
//
// Setting a key twice keeps the last value. A missing key is how "no value" is written: the
// decoder's ...IfPresent readers then give nullopt. Non-finite doubles are refused with an
// ArchiveError of kind InvalidValue, because no stored form keeps them reliably.
class ArchiveEncoder {
public:
    // The key setType() writes and ArchiveDecoder::type() reads.
    static QString typeKey();

    // userInfo travels to every nested encoder (e.g. {"SimpleCoding": true}).
    explicit ArchiveEncoder(const QVariantMap &userInfo = {});

    const QVariantMap &userInfo() const { return m_userInfo; }
    const QVariantMap &values() const { return m_values; }

    void setType(const QString &type);

    void encodeBool(const QString &key, bool value);
    void encodeInteger(const QString &key, qint64 value);
    void encodeDouble(const QString &key, double value);
    void encodeString(const QString &key, const QString &value);
    void encodeData(const QString &key, const QByteArray &value);
    // A list of numbers: points, sizes, colour components, transforms.
    void encodeNumbers(const QString &key, const QList<double> &values);
    // A list of plain values as they are (already encoded nodes, strings, numbers).
    void encodeList(const QString &key, const QVariantList &values);
    // A nested node, written by the callback into a fresh encoder sharing this userInfo.
    void encodeObject(const QString &key, const std::function<void(ArchiveEncoder &)> &write);
    // A nested node already encoded.
    void encodeObject(const QString &key, const ArchiveEncoder &child);

private:
    QVariantMap m_userInfo;
    QVariantMap m_values;
};

}  // namespace platform::foundation
