/*
 * Converts between seconds and clock fields in both directions. Splitting takes floors from hours
 * down to milliseconds; reading first finds the decimal symbol, then works leftwards through the
 * colons and hands the parts to TextNumbers, whose leniency makes a part without a number count as
 * 0.
 */
#include "library/subtitles/TimeText.h"

#include "library/subtitles/TextNumbers.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace TimeText {

namespace {

int clampedInt(double value)
{
    // NaN must be caught first, since it fails both comparisons below, and converting it or an
    // out-of-range double to int is undefined.
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(value);
}

QStringView trimmedBlanksAndTabs(QStringView text)
{
    auto isBlank = [](QChar character) { return character == u' ' || character == u'\t'; };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.sliced(first, last - first);
}

}  // namespace

ClockFields split(double time)
{
    // For 3725.5 this gives 1 hour, 2 minutes, 5 seconds and 500 milliseconds. Floors make a
    // negative time borrow from the hours: -1 becomes -1 hour, 59 minutes and 59 seconds.
    const double hours = std::floor(time / 3600.0);
    const double minutes = std::floor((time - 3600.0 * hours) / 60.0);
    const double rest = time - 3600.0 * hours - 60.0 * minutes;
    const double seconds = std::floor(rest);
    const double milliseconds = std::floor((rest - seconds) * 1000.0);
    return {clampedInt(hours), clampedInt(minutes), clampedInt(seconds), clampedInt(milliseconds)};
}

double read(QStringView text, QStringView decimalSymbol, QStringView alternateSymbol)
{
    const qsizetype length = text.size();
    qsizetype decimalPosition = text.lastIndexOf(decimalSymbol);
    qsizetype symbolLength = decimalSymbol.size();
    // An empty symbol matches anywhere, so it is treated as absent and the alternate one is tried.
    if (decimalPosition < 0 || decimalSymbol.isEmpty()) {
        decimalPosition = text.lastIndexOf(alternateSymbol);
        symbolLength = alternateSymbol.size();
    }
    double fraction = 0.0;
    if (decimalPosition < 0 || symbolLength == 0) {
        decimalPosition = length;
    } else {
        // The fraction is the digits after the symbol; what follows them (the coordinates some
        // SubRip files put after the end time) is not part of the time.
        QStringView fractionText = trimmedBlanksAndTabs(text.sliced(qMin(length, decimalPosition + symbolLength)));
        qsizetype digits = 0;
        // The limit to ASCII matters because u'0' is subtracted from each digit below.
        while (digits < fractionText.size() && fractionText[digits].isDigit() && fractionText[digits].unicode() < 0x80)
            ++digits;
        fractionText = fractionText.first(digits);
        // Runs from the last digit to the first: "25" gives 0.5, then (0.5 + 2) / 10 = 0.25.
        for (qsizetype index = fractionText.size() - 1; index >= 0; --index)
            fraction = (fraction + (fractionText[index].unicode() - u'0')) / 10.0;
    }
    // Also catches an empty text, and keeps the length decimalPosition - 1 below from being
    // negative.
    if (decimalPosition == 0)
        return fraction;

    double seconds = 0.0;
    double minutes = 0.0;
    double hours = 0.0;
    // In "1:02:03,5" with a comma as the symbol, the colons are found at 4 and 1, giving 3
    // seconds, 2 minutes and 1 hour, in total 3723.5.
    const qsizetype lastColon = text.first(decimalPosition - 1).lastIndexOf(u':');
    if (lastColon >= 0) {
        seconds = TextNumbers::decimalValue(text.sliced(lastColon + 1, decimalPosition - lastColon - 1));
        // The test keeps lastColon - 1 from becoming a negative length when the text starts with
        // its only colon.
        const qsizetype previousColon = lastColon < 2 ? -1 : text.first(lastColon - 1).lastIndexOf(u':');
        if (previousColon >= 0) {
            minutes = TextNumbers::decimalValue(text.sliced(previousColon + 1, lastColon - previousColon - 1));
            hours = TextNumbers::decimalValue(text.first(previousColon));
        } else {
            minutes = TextNumbers::decimalValue(text.first(lastColon));
        }
    } else {
        seconds = TextNumbers::decimalValue(text.first(decimalPosition));
    }
    // Fields are not held to 59, so "90:00" reads as 5400 seconds.
    return fraction + seconds + (minutes + 60.0 * hours) * 60.0;
}

QString alternateSymbolFor(const QString &decimalSymbol)
{
    return decimalSymbol == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
}

QString localeDecimalSymbol()
{
    // A default-constructed QLocale is the application's default locale, which QLocale::setDefault
    // can change.
    return QLocale().decimalPoint();
}

}  // namespace TimeText
