#pragma once

// Diagnostics for values bound for a property list: one log line for every leaf that cannot be
// stored, naming its path, and a printout of every leaf of a nested value. Storable leaves are
// texts, numbers, booleans, data and dates.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace Tessarine {

// Walks the value; paths read root -> key -> key[index].
void verifyValueSavebility(const QVariant& value, const QString& prefix);
void verifySavebility(const QVariantMap& map, const QString& prefix);
void verifySavebility(const QVariantList& list, const QString& prefix);

// One line per leaf on standard output: the path (prefix, then key: or [index]: per level),
// the declared element type in parentheses and the leaf's text form.
void print(const QVariantMap& map, const QString& prefix);
void print(const QVariantList& list, const QString& prefix);

} // namespace Tessarine
