#pragma once

#include <QStringView>
#include <QtGlobal>

// The platform's lenient reading of numbers inside texts, as subtitle files and encoding
// descriptions rely on it: leading white space is skipped, an optional sign is read, and reading
// stops at the first character that does not belong to the number. A text without a number
// reads as 0; nothing here fails.
namespace TextNumbers {

// Decimal digits after an optional sign; saturates at the 64-bit limits.
qint64 integerValue(QStringView text);

// Digits with an optional decimal point after an optional sign (no exponent).
double decimalValue(QStringView text);

}  // namespace TextNumbers
