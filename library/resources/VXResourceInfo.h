#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The pieces of a resource file name "TYPE#NNN#Name#Options": a five-character type tag, a
// three-digit index, the name and the options. A plain record; parse one with
// QVXExtension::resourceInfo().
struct VXResourceInfo {
    // The index of a name without one (the largest signed 64-bit value).
    static constexpr quint64 notFound = 9223372036854775807ULL;

    std::optional<QString> type;
    quint64 index = notFound;
    QString name;
    std::optional<QString> options;
};

bool operator==(const VXResourceInfo &left, const VXResourceInfo &right);
