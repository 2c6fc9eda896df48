#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace platform::foundation {

// Reads one node of a keyed save form written by ArchiveEncoder (or any property-list
// dictionary). The readers are strict and report what went wrong instead of guessing:
//  - decodeX(key) throws ArchiveError MissingKey when the key is absent or null, and
//    TypeMismatch when it holds another kind of value;
//  - decodeXIfPresent(key) gives nullopt when the key is absent or null, and still throws
//    TypeMismatch for a value of the wrong kind.
// Numbers: an integer reads as a double; a double reads as an integer only when it is whole
// and in range. Booleans are never read from numbers or text. Error paths name the key chain
// ("style.fillStyle.color", "childNodes[2]") so a log line shows where a saved file is bad.
//
// Speculative decoding ("try a list, else an integer") is a try/catch of ArchiveError, or a
// check with isList()/isNumber() first.
class ArchiveDecoder {
public:
    explicit ArchiveDecoder(const QVariantMap &values, const QVariantMap &userInfo = {},
                            const QString &path = QString());
    // A decoder for a value that must be a dictionary; throws TypeMismatch otherwise.
    static ArchiveDecoder fromValue(const QVariant &value, const QVariantMap &userInfo = {});

    const QVariantMap &values() const { return m_values; }
    const QVariantMap &userInfo() const { return m_userInfo; }
    QString path() const { return m_path; }
    QStringList keys() const { return m_values.keys(); }
    // The key chain of one key of this node ("style.fillStyle.color"), as errors name it.
    QString pathFor(const QString &key) const;

    // True when the key is present and not null.
    bool contains(const QString &key) const;
    bool isNumber(const QString &key) const;
    bool isString(const QString &key) const;
    bool isList(const QString &key) const;
    bool isObject(const QString &key) const;

    // The value of the "type" key (ArchiveEncoder::typeKey()); throws like decodeString.
    QString type() const;

    bool decodeBool(const QString &key) const;
    qint64 decodeInteger(const QString &key) const;
    double decodeDouble(const QString &key) const;
    QString decodeString(const QString &key) const;
    QByteArray decodeData(const QString &key) const;
    QList<double> decodeNumbers(const QString &key) const;
    QVariantList decodeList(const QString &key) const;
    ArchiveDecoder decodeObject(const QString &key) const;
    // A list whose every element is a node ("childNodes").
    std::vector<ArchiveDecoder> decodeObjectList(const QString &key) const;

    std::optional<bool> decodeBoolIfPresent(const QString &key) const;
    std::optional<qint64> decodeIntegerIfPresent(const QString &key) const;
    std::optional<double> decodeDoubleIfPresent(const QString &key) const;
    std::optional<QString> decodeStringIfPresent(const QString &key) const;
    std::optional<QByteArray> decodeDataIfPresent(const QString &key) const;
    std::optional<QList<double>> decodeNumbersIfPresent(const QString &key) const;
    std::optional<QVariantList> decodeListIfPresent(const QString &key) const;
    std::optional<ArchiveDecoder> decodeObjectIfPresent(const QString &key) const;

private:
    QVariant required(const QString &key) const;

    QVariantMap m_values;
    QVariantMap m_userInfo;
    QString m_path;
};

}  // namespace platform::foundation
