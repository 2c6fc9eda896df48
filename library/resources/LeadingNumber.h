#pragma once

#include <QStringView>

namespace LeadingNumber {

// The number a text starts with, read as stored texts are read: leading white space skipped, an
// optional sign, then decimal digits (for the double also a fraction and an exponent), always
// in the C locale; whatever follows is ignored. A text that does not start with a number gives 0.
double leadingDouble(QStringView text);
qint64 leadingInteger(QStringView text);

}  // namespace LeadingNumber
