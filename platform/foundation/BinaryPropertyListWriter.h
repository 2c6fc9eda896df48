#pragma once

// Internal to PropertyList; not for use elsewhere.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace platform::foundation::propertylistformats {

// Writes the binary form ("bplist00") of a property list, or refuses a value it cannot store
// faithfully (an unsupported type, text with a NUL character, nesting deeper than
// PropertyList::maxDepth()). Every value is stored exactly: unsigned integers above 2^63 − 1 in
// the 16-byte integer form, dates as seconds from 2001 in a double, over their whole range.
class BinaryPropertyListWriter {
public:
    std::optional<QByteArray> write(const QVariant &value, QString *error);

private:
    struct Entry {
        QVariant value;              // a scalar, or nothing for a container
        int kind = 0;                // the marker's high four bits for containers
        std::vector<quint64> children;  // keys then values for dictionaries
    };

    std::optional<quint64> add(const QVariant &value, int depth);
    quint64 addEntry(Entry entry);
    bool fail(const QString &reason);
    void writeObject(const Entry &entry, QByteArray &out) const;
    void writeScalar(const QVariant &value, QByteArray &out) const;

    std::vector<Entry> m_entries;
    int m_referenceSize = 1;
    QString m_failure;
};

}  // namespace platform::foundation::propertylistformats
