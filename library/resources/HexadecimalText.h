#pragma once

#include <QByteArray>
#include <QString>

namespace QVXExtension {

// Lower-case hexadecimal text, two digits per byte, high half first.
QString hexString(const QByteArray &data);
// The value of one hexadecimal digit of either case; -1 for any other character.
int hexDigit(QChar character);

}  // namespace QVXExtension
