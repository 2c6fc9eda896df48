#pragma once

#include <QString>
#include <QVariant>

namespace Tessarine {

// A property-list value on one line for log texts: dictionaries as {key = value; …}, lists as
// (value, …), texts in double quotes, numbers in their shortest form, data by its size only.
QString propertyListText(const QVariant& value);

} // namespace Tessarine
