#pragma once

#include <QString>
#include <QVariant>

namespace Tessarine {

// A property-list value on one line for log texts: the platform's form (PropertyList::description:
// {key = value; …}, (value, …), nil, data by its size), with texts in double quotes and reals in
// their shortest form ("12.0").
QString propertyListText(const QVariant& value);

} // namespace Tessarine
