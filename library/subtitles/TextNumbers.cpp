/*
 * Reads a number from the start of a text without ever failing. Both readers skip white space,
 * take an optional sign and consume ASCII digits; the integer one accumulates as it goes, while
 * the decimal one copies what it accepts into a plain string for std::from_chars.
 */
#include "library/subtitles/TextNumbers.h"

#include <charconv>
#include <limits>
#include <string>

namespace TextNumbers {

namespace {

qsizetype skipWhiteSpace(QStringView text)
{
    qsizetype position = 0;
    while (position < text.size() && text[position].isSpace())
        ++position;
    return position;
}

// Narrower than QChar::isDigit, which also accepts other scripts' digits; the callers subtract
// u'0' or narrow to char.
bool isDigit(QChar character) { return character >= u'0' && character <= u'9'; }

}  // namespace

qint64 integerValue(QStringView text)
{
    qsizetype position = skipWhiteSpace(text);
    bool negative = false;
    if (position < text.size() && (text[position] == u'+' || text[position] == u'-'))
        negative = text[position++] == u'-';
    // Accumulated as a negative number so that the lowest value fits as well.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; position < text.size() && isDigit(text[position]); ++position) {
        const int digit = text[position].unicode() - u'0';
        // Tests before multiplying, as signed overflow is undefined. From -922337203685477580 a
        // digit 8 still fits and gives the lowest value, while a 9 saturates. Once saturated, the
        // value stays there for the remaining digits.
        if (value < (lowest + digit) / 10) {
            value = lowest;
            continue;
        }
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The lowest value has no positive counterpart, so 9223372036854775808 reads as
    // 9223372036854775807.
    return value == lowest ? std::numeric_limits<qint64>::max() : -value;
}

double decimalValue(QStringView text)
{
    qsizetype position = skipWhiteSpace(text);
    std::string number;
    if (position < text.size() && (text[position] == u'+' || text[position] == u'-')) {
        // A plus sign is dropped because std::from_chars does not accept one.
        if (text[position] == u'-')
            number += '-';
        ++position;
    }
    bool hasDigits = false;
    for (; position < text.size() && isDigit(text[position]); ++position) {
        number += char(text[position].unicode());
        hasDigits = true;
    }
    if (position < text.size() && text[position] == u'.') {
        number += '.';
        for (++position; position < text.size() && isDigit(text[position]); ++position) {
            number += char(text[position].unicode());
            hasDigits = true;
        }
    }
    // Covers a lone sign or point; ".5" and "5." both count as numbers.
    if (!hasDigits)
        return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Hundreds of digits: too large reads as an infinity, too small as zero.
        const auto firstSignificant = number.find_first_not_of("-0");
        // The first character that is neither a minus nor a zero decides: a digit means a huge
        // number, a point means one below 1 that was too small.
        const bool tooLarge = firstSignificant != std::string::npos && number[firstSignificant] != '.';
        if (!tooLarge)
            return 0.0;
        return number.front() == '-' ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
    }
    return value;
}

}  // namespace TextNumbers
