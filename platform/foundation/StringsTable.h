#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace platform::foundation {

// A localisation table in the platform's .strings form:
//
//   /* A comment */
//   "Open" = "Öffnen";        // line comments too
//   Title = "Line\none \"quoted\" \U00E9";
//   "Same";                   // the key is its own value
//
// UTF-8 (with or without a byte-order mark) and UTF-16 with a byte-order mark. Keys and values
// are quoted, or unquoted words of letters, digits and _$+/:.- characters. Escapes: \" \\ \'
// \n \t \r \a \b \f \v, \U or \u with up to four hex digits, and octal \ooo. A later entry
// replaces an earlier one with the same key. A table with any syntax error is refused whole,
// with the line of the first error, so a broken file never yields half of its texts.
class StringsTable {
public:
    StringsTable() = default;

    static std::optional<StringsTable> fromData(const QByteArray &data, QString *error = nullptr);
    static std::optional<StringsTable> fromFile(const QString &path, QString *error = nullptr);

    std::optional<QString> value(const QString &key) const;
    bool contains(const QString &key) const { return m_entries.contains(key); }
    qsizetype size() const { return m_entries.size(); }
    const QHash<QString, QString> &entries() const { return m_entries; }

private:
    QHash<QString, QString> m_entries;
};

}  // namespace platform::foundation
