/*
 * Writes bytes as hexadecimal text and reads single digits, leaving the digit rules to the shared
 * foundation helper.
 */
#include "library/resources/HexadecimalText.h"

#include "platform/foundation/HexDigit.h"

namespace QVXExtension {

QString hexString(const QByteArray &data)
{
    return QString::fromLatin1(data.toHex());
}

int hexDigit(QChar character)
{
    return platform::foundation::hexDigitValue(character.unicode());
}

}  // namespace QVXExtension
