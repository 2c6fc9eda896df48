#include "Tessarine/views/VXRatioFormatter.h"

#include "Tessarine/foundation/CollectionExtensions.h"
#include "Tessarine/foundation/ScalarOperations.h"

#include <QStringList>

#include <cmath>

namespace Tessarine {

namespace {

constexpr int largestDenominator = 20;
constexpr double tolerance = 0.0001;
// Whole multiples from here on cannot be held by a signed 64-bit integer.
constexpr double wholeNumberLimit = 9223372036854775808.0;  // 2^63

std::optional<double> numberOf(const QString& part)
{
    bool isNumber = false;
    const double number = floatNumberFormatter().toDouble(part, &isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

}  // namespace

double VXRatioFormatter::ratio(const QString& string) const
{
    const QStringList parts = string.split(QLatin1Char(':'));
    if (parts.size() > 2)
        throw VXRatioFormatterError(VXRatioFormatterError::Case::tooManySeparators);
    const std::optional<double> first = numberOf(parts.front());
    if (!first)
        throw VXRatioFormatterError(VXRatioFormatterError::Case::formatNotRecognized);
    if (parts.size() == 1)
        return *first;
    const std::optional<double> second = numberOf(parts.back());
    return second ? *first / *second : *first;
}

QString VXRatioFormatter::stringForObjectValue(const QVariant& value) const
{
    if (!isNumber(value))
        return {};
    const double number = value.toDouble();
    for (int denominator = 1; std::isfinite(number) && denominator <= largestDenominator; ++denominator) {
        const double product = number * denominator;
        const double whole = std::round(product);
        // Converting a whole number beyond 64 bits is undefined: such values take the decimal form.
        if (std::fabs(whole) >= wholeNumberLimit)
            break;
        if (std::fabs(product - whole) < tolerance)
            return QString::number(qint64(whole)) + QLatin1Char(':') + QString::number(denominator);
    }
    if (std::isnan(number))
        return QStringLiteral("nan");
    if (std::isinf(number))
        return number > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

bool VXRatioFormatter::getObjectValue(QVariant& value, const QString& string, QString* errorDescription) const
{
    try {
        value = ratio(string);
        return true;
    } catch (const VXRatioFormatterError& error) {
        if (errorDescription)
            *errorDescription = error.localizedDescription();
        return false;
    }
}

}  // namespace Tessarine
