/*
 * Writes a double using only digits, a point and the language's operators. NaN, negative and
 * infinite values become formulas first, and what remains goes through positional notation.
 */
#include "Tessarine/expressions/ExpressionNumberText.h"

#include "Tessarine/foundation/ScalarOperations.h"

#include <cfloat>
#include <cmath>

namespace Tessarine {

namespace {

// A finite, non-negative value in positional notation with the digits of its shortest text:
// "1e-05" becomes "0.00001", "1.5e+20" becomes "150000000000000000000.0".
QString positionalText(double value)
{
    const QString text = numberText(value);
    const qsizetype exponentAt = text.indexOf(QLatin1Char('e'));
    if (exponentAt < 0)
        return text;
    // Without its point, 1.5e-07 leaves the digits "15" and the exponent -7, giving "0." with six
    // zeros, then "15".
    const QString digits = text.left(exponentAt).remove(QLatin1Char('.'));
    const int exponent = text.mid(exponentAt + 1).toInt();
    if (exponent < 0)
        return QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    if (exponent + 1 >= digits.size())
        return digits + QString(exponent + 1 - digits.size(), QLatin1Char('0')) + QStringLiteral(".0");
    // The point falls inside the digits: "12345" with exponent 2 becomes "123.45".
    return digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
}

} // namespace

QString expressionLanguageText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("(0.0 % 0.0)");
    if (value < 0)
        return QStringLiteral("(0.0 - ") + expressionLanguageText(-value) + QLatin1Char(')');
    // Doubling the largest finite double overflows to infinity.
    if (std::isinf(value))
        return QLatin1Char('(') + positionalText(DBL_MAX) + QStringLiteral(" * 2.0)");
    return positionalText(std::fabs(value)); // -0.0 is written as 0.0
}

} // namespace Tessarine
