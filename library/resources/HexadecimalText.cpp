#include "library/resources/HexadecimalText.h"

namespace QVXExtension {

QString hexString(const QByteArray &data)
{
    return QString::fromLatin1(data.toHex());
}

}  // namespace QVXExtension
