#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace platform::foundation {

// Property lists as QVariant values:
//   dict → QVariantMap, array → QVariantList, string → QString, integer → qint64 (quint64
//   above 2^63 − 1), real → double, true/false → bool, data → QByteArray, date → QDateTime (UTC).
// Both forms keep every 64-bit integer, signed or not, and every date exactly. Outside input is
// bounded: see BinaryPropertyListReader and XmlInputLimits.
// Reading accepts the XML and the binary form and is strict: a malformed, truncated or
// oversized input gives nullopt and an error text, never a partial value. Writing refuses a
// value it cannot store faithfully (an unsupported type, text with characters XML cannot
// carry, nesting deeper than maxDepth()) instead of writing something else. A file is written
// atomically: after writeFile the file holds either the old or the new list, never half.
class PropertyList {
public:
    enum class Format { Xml, Binary };

    // Nesting of arrays and dictionaries allowed when reading or writing.
    static constexpr int maxDepth() { return 256; }

    // Whether a value is a number (integer or real) / a real, whatever its C++ type.
    static bool isNumber(const QVariant &value);
    static bool isReal(const QVariant &value);

    // A value as one line of text for log messages: dictionaries as "{key = value; …}", arrays
    // as "(a, b)", an absent value as "nil", data by its size, anything else by its text form.
    // A caller whose log texts print single values in a form of their own (texts in quotes,
    // say) passes valueText; the values it gives none for keep the form above.
    using ValueText = std::function<std::optional<QString>(const QVariant &)>;
    static QString description(const QVariant &value, const ValueText &valueText = {});

    static std::optional<QVariant> read(const QByteArray &data, QString *error = nullptr);
    static std::optional<QVariant> readFile(const QString &path, QString *error = nullptr);

    static std::optional<QByteArray> write(const QVariant &value, Format format = Format::Xml,
                                           QString *error = nullptr);
    // The parent folder must exist.
    static bool writeFile(const QString &path, const QVariant &value, Format format = Format::Xml,
                          QString *error = nullptr);
};

}  // namespace platform::foundation
