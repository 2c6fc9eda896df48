// The binary form of property lists.

#include "platform/foundation/BinaryPropertyListReader.h"
#include "platform/foundation/BinaryPropertyListWriter.h"
#include "platform/foundation/PropertyListFormats.h"

#include <QTimeZone>

namespace platform::foundation::propertylistformats {

const QDateTime &binaryDateReference()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return reference;
}

bool looksBinary(const QByteArray &data) { return data.startsWith("bplist"); }

std::optional<QVariant> readBinary(const QByteArray &data, QString *error)
{
    return BinaryPropertyListReader(data).read(error);
}

std::optional<QByteArray> writeBinary(const QVariant &value, QString *error)
{
    return BinaryPropertyListWriter().write(value, error);
}

}  // namespace platform::foundation::propertylistformats
