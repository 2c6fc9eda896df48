#include "library/foundation/NSGradient+QVXExtension.h"

#include "library/foundation/LeadingNumber.h"
#include "library/foundation/VXColor.h"
#include "library/foundation/VXStyleKitRegistry.h"

#include "platform/foundation/Log.h"

#include "Tessarine/colour/NSColor+Additions.h"

#include <QStringList>

namespace QVXExtension {

namespace {

constexpr qsizetype numbersPerStop = 5;

float singlePrecision(const QString &piece)
{
    return float(LeadingNumber::leadingDouble(piece));
}

QGradientStops stopsOfGroups(const QStringList &pieces)
{
    QGradientStops stops;
    for (qsizetype at = 0; at + numbersPerStop <= pieces.size(); at += numbersPerStop) {
        stops.append({singlePrecision(pieces[at]),
                      Tessarine::NSColorExtension::calibratedColor(singlePrecision(pieces[at + 1]),
                                                                   singlePrecision(pieces[at + 2]),
                                                                   singlePrecision(pieces[at + 3]),
                                                                   singlePrecision(pieces[at + 4]))});
    }
    return stops;
}

QGradientStops fromColorToColor(const QString &first, const QString &second)
{
    return {{0.0, VXColor::colorFromDescription(first).color()}, {1.0, VXColor::colorFromDescription(second).color()}};
}

}  // namespace

QString stringRepresentation(const QGradientStops &gradient)
{
    QStringList stops;
    for (const QGradientStop &stop : gradient) {
        const QColor color = stop.second.toExtendedRgb();
        stops.append(QString::asprintf("%f %f %f %f %f", stop.first, double(color.redF()), double(color.greenF()),
                                       double(color.blueF()), double(color.alphaF())));
    }
    return stops.join(QLatin1Char(' '));
}

QGradientStops gradientWithString(const QString &text)
{
    const QStringList pieces = text.split(QLatin1Char(' '));
    const qsizetype count = pieces.size();
    if (count % numbersPerStop == 0)
        return stopsOfGroups(pieces);
    if (count < numbersPerStop)
        return fromColorToColor(text, text);
    if (count == 8)
        return fromColorToColor(pieces.mid(0, 4).join(QLatin1Char(' ')), pieces.mid(4, 4).join(QLatin1Char(' ')));
    platform::foundation::Log::warning(
        QStringLiteral("Number of Gradient Components is not a multiple of 5:\n") + text);
    return stopsOfGroups(pieces);
}

QGradientStops gradientWithName(const QString &name, const std::optional<QString> &styleKit)
{
    if (styleKit) {
        if (const auto gradient = VXStyleKitRegistry::gradient(*styleKit, name))
            return *gradient;
    }
    return gradientWithString(name);
}

}  // namespace QVXExtension
