#pragma once

#include <QString>
#include <QStringView>

// The arithmetic the two time transformers share: splitting seconds into clock fields and
// reading a clock text back.
namespace TimeText {

struct ClockFields {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;
};

// Each field is the floor of its part of the time. Times beyond what 32-bit fields hold (and
// NaN, read as 0) are clamped, since they come from numbers in outside files.
ClockFields split(double seconds);

// Reads "h:m:s", "m:s" or "s", each optionally followed by a decimal symbol and a fraction. The
// last occurrence of the decimal symbol (or else of the alternate one) separates the fraction.
double read(QStringView text, QStringView decimalSymbol, QStringView alternateSymbol);

// "," when the decimal symbol is ".", otherwise ".".
QString alternateSymbolFor(const QString &decimalSymbol);

// The current locale's decimal separator.
QString localeDecimalSymbol();

}  // namespace TimeText
