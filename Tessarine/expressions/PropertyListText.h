#pragma once

#include <QString>
#include <QVariant>

namespace Tessarine {

// A property-list value on one line for log texts: the platform's form (PropertyList::description:
// {key = value; …}, (value, …), nil), with texts in double quotes, reals in their shortest form
// ("12.0") and data by its size only.
QString propertyListText(const QVariant& value);

} // namespace Tessarine
