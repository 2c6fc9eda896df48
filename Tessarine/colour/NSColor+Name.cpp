#include "Tessarine/colour/NSColor+Name.h"

#include "Tessarine/colour/ColorNumberText.h"
#include "Tessarine/colour/NSColor+Additions.h"

#include <QStringList>

using platform::foundation::Color;

namespace Tessarine::NSColorExtension {

QString name(const Color &color)
{
    const Color rgb = color.converted(Color::Space::calibratedRGB);
    if (!rgb.isValid())
        return QStringLiteral("0");
    return QStringList{ColorNumberText::shortestText(rgb.red()), ColorNumberText::shortestText(rgb.green()),
                       ColorNumberText::shortestText(rgb.blue()), ColorNumberText::shortestText(rgb.alpha())}
        .join(QLatin1Char(' '));
}

Color colorWithName(const QString &text)
{
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char(' '));
    QList<double> numbers;
    for (QStringView part : parts)
        numbers.append(ColorNumberText::strictNumber(part).value_or(0.0));
    switch (numbers.size()) {
    case 1: return calibratedColor(numbers[0], numbers[0], numbers[0], 1);
    case 2: return calibratedColor(numbers[0], numbers[0], numbers[0], numbers[1]);
    case 3: return calibratedColor(numbers[0], numbers[1], numbers[2], 1);
    case 4: return calibratedColor(numbers[0], numbers[1], numbers[2], numbers[3]);
    default: return calibratedColor(0, 0, 0, 1);
    }
}

Color colorWithHex(qint64 hex)
{
    return Color::deviceRGB(((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, 1);
}

}  // namespace Tessarine::NSColorExtension
