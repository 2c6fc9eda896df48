/*
 * Formats a double with Qt's shortest round-trip digits, appending ".0" to finite whole numbers
 * unless they use an exponent, as in "1e+20".
 */
#include "Tessarine/foundation/FloatingPointDescription.h"

#include <QLocale>

#include <cmath>

namespace Tessarine {

QString floatingPointDescription(double number)
{
    QString text = QString::number(number, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(number) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

}  // namespace Tessarine
