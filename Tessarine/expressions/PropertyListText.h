#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace Tessarine {

// A property-list value on one line for log texts: the platform's form (PropertyList::description:
// {key = value; …}, (value, …), nil, data by its size), with texts in double quotes and reals in
// their shortest form ("12.0").
QString propertyListText(const QVariant& value);

// The entry of a save form when it is a text; an entry of another type counts as absent.
std::optional<QString> textEntry(const QVariantMap& dictionary, const QString& key);

} // namespace Tessarine
