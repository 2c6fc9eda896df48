/*
 * Reads the number at the start of a text by cutting it out with an anchored pattern and
 * converting just that part, so trailing text cannot make the conversion fail.
 */
#include "library/resources/LeadingNumber.h"

#include <QRegularExpression>

namespace LeadingNumber {

namespace {

QStringView leadingMatch(QStringView text, const QRegularExpression &pattern)
{
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.capturedView(1) : QStringView();
}

}  // namespace

double leadingDouble(QStringView text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    bool ok = false;
    // For "1.5e" the exponent needs a digit, so the pattern stops at 1.5. A value too large for a
    // double fails the conversion and gives 0, not infinity.
    const double value = leadingMatch(text, pattern).toDouble(&ok);
    return ok ? value : 0.0;
}

qint64 leadingInteger(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?\\d+)"));
    bool ok = false;
    // A number outside the 64-bit range also gives 0; it is not clamped.
    const qint64 value = leadingMatch(text, pattern).toLongLong(&ok);
    return ok ? value : 0;
}

}  // namespace LeadingNumber
