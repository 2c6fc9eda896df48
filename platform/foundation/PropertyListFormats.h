#pragma once

// The two stored forms behind PropertyList; not for use elsewhere.

#include "platform/foundation/ErrorText.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform::foundation::propertylistformats {

std::optional<QVariant> readXml(const QByteArray &data, QString *error);
std::optional<QByteArray> writeXml(const QVariant &value, QString *error);

bool looksBinary(const QByteArray &data);
std::optional<QVariant> readBinary(const QByteArray &data, QString *error);
std::optional<QByteArray> writeBinary(const QVariant &value, QString *error);
// Binary dates count seconds from 2001-01-01 UTC.
const QDateTime &binaryDateReference();

// Whether the variant is a list or dictionary type a property list can hold.
bool isListValue(const QVariant &value);
bool isDictionaryValue(const QVariant &value);

}  // namespace platform::foundation::propertylistformats
