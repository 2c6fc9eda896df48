#include "library/resources/HexadecimalText.h"

namespace QVXExtension {

QString hexString(const QByteArray &data)
{
    return QString::fromLatin1(data.toHex());
}

int hexDigit(QChar character)
{
    const char16_t code = character.unicode();
    if (code >= '0' && code <= '9')
        return code - '0';
    if (code >= 'a' && code <= 'f')
        return code - 'a' + 10;
    if (code >= 'A' && code <= 'F')
        return code - 'A' + 10;
    return -1;
}

}  // namespace QVXExtension
