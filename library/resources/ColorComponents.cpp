/*
 * Splits a text into numbers and builds a calibrated colour from however many there are. The two
 * steps are separate, so a caller can inspect the numbers before it asks for the colour.
 */
#include "library/resources/ColorComponents.h"

#include "library/resources/LeadingNumber.h"

#include "Tessarine/colour/NSColor+Additions.h"

namespace ColorComponents {

QList<double> numbers(const QString &text)
{
    const QChar separator = text.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char(' ');
    QList<double> values;
    // Empty pieces are kept as 0, so two blanks in a row shift what follows: "1  0.5" gives 1, 0,
    // 0.5 and is read as RGB. An empty text gives a single 0.
    for (const QStringView piece : QStringView(text).split(separator))
        values.append(LeadingNumber::leadingDouble(piece));
    return values;
}

platform::foundation::Color colorFromComponents(const QList<double> &c)
{
    using Tessarine::NSColorExtension::calibratedColor;
    switch (c.size()) {
    case 0:
        return calibratedColor(0, 0, 0, 1);
    case 1:
        return calibratedColor(c[0], c[0], c[0], 1);
    case 2:
        return calibratedColor(c[0], c[0], c[0], c[1]);
    case 3:
        return calibratedColor(c[0], c[1], c[2], 1);
    case 4:
        return calibratedColor(c[0], c[1], c[2], c[3]);
    default:
        return calibratedColor(c[0], c[1], c[2], 1);
    }
}

}  // namespace ColorComponents
