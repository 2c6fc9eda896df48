#pragma once

// Scalar helpers of the framework's geometry: constants, the text form of numbers and its
// parsers, wrapping, angle conversions, rounding, random numbers and comparisons. The y axis of
// the framework's geometry grows upwards.

#include <QLocale>
#include <QString>

#include <cmath>
#include <concepts>
#include <optional>

namespace Tessarine {

inline constexpr double pi = 3.141592653589793;
inline constexpr double ln10 = 2.302585092994046;

// The shortest decimal text that reads back as the same double, always with a fractional part
// or an exponent: "12.0", "0.5", "1e+20", "1e-05", "nan", "inf", "-inf".
QString numberText(double value);

// The whole text read as a C-locale floating-point number; none when the text is empty, begins
// with white space or has anything after the number.
std::optional<double> floatFromString(const QString& text);
// The text read as above, or the alternative when it is absent or no number.
double floatFromString(const std::optional<QString>& text, double alternative);
inline double floatOr(std::optional<double> value, double alternative) { return value.value_or(alternative); }

// Reads numbers typed by people: decimal style in the user's current locale.
QLocale floatNumberFormatter();

// The value moved by whole periods into [min, max).
double wrap(double value, double min, double max);
double radians2Degree(double radians);
double degree2Radians(double degrees);
// Multiples of a right angle (degrees) or of a quarter turn (radians), halves to even.
double roundedRightAngle(double degrees);
double roundedQuarterRadients(double radians);
// Rounded to a multiple of a step near 10^exp10 (the step is computed through ln10, so it is
// not an exact power of ten), halves away from zero.
double round(double value, double exp10);

// Uniform from 0 to 1, both ends possible (32-bit system random source).
double randomFloat();
double randomFloat(double range);
double randomFloat(double min, double max);
// Standard normal (Box-Muller); a zero first draw is replaced by 0.5.
double randomGauss();
// 0 up to max, max only for the largest draw.
qint64 randomInt(qint64 max);

template <std::floating_point T>
bool isZero(T value, T precision) { return std::abs(value) < precision; }

// On a tie the second argument is returned.
template <typename T>
const T& minValue(const T& first, const T& second) { return first < second ? first : second; }
template <typename T>
const T& maxValue(const T& first, const T& second) { return first > second ? first : second; }

// Relative difference: 0 when equal, else |a - b| / max(|a|, |b|).
template <std::floating_point T>
T dist(T a, T b)
{
    const T difference = a - b;
    if (difference == T(0))
        return T(0);
    return std::abs(difference) / std::max(std::abs(a), std::abs(b));
}

} // namespace Tessarine
