/*
 * Converts numbers to and from text independently of the user's locale, rounds and wraps values,
 * and draws random numbers. numberText() and floatFromString() are counterparts: the digits
 * written are the shortest that read back as the same double. The random functions all scale
 * unitDraw(), whose range includes both 0 and 1.
 */
#include "Tessarine/foundation/ScalarOperations.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace Tessarine {

namespace {

double unitDraw()
{
    // The divisor is the largest quint32, so a draw of exactly 1 is possible and callers must
    // allow for it.
    return double(QRandomGenerator::system()->generate()) / 4294967295.0;
}

// Round half to even, independent of the current floating-point rounding mode.
double roundHalfToEven(double value)
{
    const double rounded = std::round(value);
    // On a tie, rounding half the value and doubling it lands on the even neighbour: 2.5 gives 2 *
    // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::abs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return rounded;
}

locale_t cLocale()
{
    // Created once on first use and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");

    // Shortest round-trip digits in scientific form, then laid out as decimal or exponent.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const auto ePosition = scientific.find('e');
    std::string mantissa = scientific.substr(0, ePosition);
    const int exponent = std::stoi(scientific.substr(ePosition + 1));
    const bool negative = mantissa.front() == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;

    const double magnitude = std::abs(value);
    std::string text;
    // Zero is named separately because it lies below the lower limit but should read "0.0".
    if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 9007199254740992.0)) {
        if (exponent < 0) {
            // 0.00123 has digits 123 and exponent -3, so two zeros follow the point.
            text = "0." + std::string(size_t(-exponent - 1), '0') + digits;
        } else if (size_t(exponent) + 1 >= digits.size()) {
            // Whole numbers are padded and keep a ".0": 1500 has digits 15 and exponent 3, giving
            // "1500.0".
            text = digits + std::string(size_t(exponent) + 1 - digits.size(), '0') + ".0";
        } else {
            // The point falls after exponent + 1 digits: 12345 with exponent 3 becomes "1234.5".
            text = digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
        }
    } else {
        text = digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        char exponentText[16];
        std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text += exponentText;
    }
    return QString::fromLatin1((negative ? "-" : "") + text);
}

std::optional<double> floatFromString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // strtod_l() would skip leading white space, so it is refused here.
    if (bytes.isEmpty() || std::isspace(static_cast<unsigned char>(bytes.front())))
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    // The whole text must be consumed, so "1.5x" is refused and not read as 1.5.
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

double floatFromString(const std::optional<QString>& text, double alternative)
{
    if (!text)
        return alternative;
    return floatFromString(*text).value_or(alternative);
}

QLocale floatNumberFormatter()
{
    // The default locale follows the user's settings; asked each time so that it stays current.
    return QLocale();
}

double wrap(double value, double min, double max)
{
    // The result lies in min up to but not including max, which must differ. For 0 to 360, 370
    // gives 10, -30 gives 330 and 360 gives 0.
    const double period = max - min;
    return value - period * std::floor((value - min) / period);
}

double radians2Degree(double radians) { return radians / pi * 180.0; }
double degree2Radians(double degrees) { return degrees / 180.0 * pi; }

// Ties go to the even multiple: 45 gives 0 and 135 gives 180.
double roundedRightAngle(double degrees) { return roundHalfToEven(degrees / 90.0) * 90.0; }

double roundedQuarterRadients(double radians)
{
    const double quarter = 1.5707963267948966;
    return roundHalfToEven(radians / quarter) * quarter;
}

double round(double value, double exp10)
{
    // exp10 counts powers of ten: 2 rounds 1234 to about 1200, and a negative value keeps
    // decimals.
    const double step = std::exp(ln10 * exp10);
    return step * std::round(value / step);
}

double randomFloat() { return unitDraw(); }
double randomFloat(double range) { return unitDraw() * range; }
double randomFloat(double min, double max) { return min + (max - min) * unitDraw(); }

double randomGauss()
{
    double first = unitDraw();
    const double second = unitDraw();
    // The logarithm of 0 is infinite, so that draw is replaced.
    if (first == 0)
        first = 0.5;
    return std::sqrt(-2.0 * std::log(first)) * std::cos(second * 6.283185307179586);
}

qint64 randomInt(qint64 max)
{
    // Truncation goes towards zero: with max 6, a draw of 0.55 gives 3, and 6 itself needs a draw
    // of exactly 1. The largest qint64 rounds up to 2^63 as a double, so the product can leave the
    // integer range.
    const double product = std::trunc(unitDraw() * double(max));
    // Out-of-range products have no integer value; keep them at the nearest representable one.
    if (!(product < 9223372036854775807.0))
        return std::numeric_limits<qint64>::max();
    if (!(product >= -9223372036854775808.0))
        return std::numeric_limits<qint64>::min();
    return qint64(product);
}

} // namespace Tessarine
