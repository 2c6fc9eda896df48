#pragma once

#include <QString>

#include <optional>
#include <vector>

// A named text encoding the application offers, with its platform string-encoding number.
class VXEncoding {
public:
    VXEncoding(const QString &name, quint64 codePage) : m_name(name), m_codePage(codePage) {}

    static VXEncoding encodingWithName(const QString &name, quint64 codePage) { return {name, codePage}; }

    const QString &name() const { return m_name; }
    quint64 codePage() const { return m_codePage; }

    // The offered encodings in menu order; an empty entry stands for a separator.
    static const std::vector<std::optional<VXEncoding>> &encodingTable();
    // The name of the first entry with that code page, else "unknown encoding".
    static QString nameForEncoding(quint64 codePage);

private:
    QString m_name;
    quint64 m_codePage;
};
