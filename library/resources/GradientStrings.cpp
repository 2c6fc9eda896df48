/*
 * Converts gradients to and from blank-separated text. Reading chooses by the number of pieces
 * between groups of five and whole colour descriptions, which VXColor interprets. A lookup by name
 * asks the style kit first and otherwise treats the name itself as gradient text.
 */
#include "library/resources/GradientStrings.h"

#include "library/resources/LeadingNumber.h"
#include "library/resources/VXColor.h"
#include "library/resources/VXStyleKitRegistry.h"

#include "platform/foundation/Log.h"

#include "Tessarine/colour/NSColor+Additions.h"

#include <QStringList>

using platform::foundation::Color;
using platform::foundation::GradientStops;

namespace QVXExtension {

namespace {

constexpr qsizetype numbersPerStop = 5;

float singlePrecision(const QString &piece)
{
    return float(LeadingNumber::leadingDouble(piece));
}

GradientStops stopsOfGroups(const QStringList &pieces)
{
    GradientStops stops;
    // The condition admits only complete groups: with 12 pieces the loop runs at 0 and 5, then
    // stops because 15 exceeds 12, and the last two pieces are dropped.
    for (qsizetype at = 0; at + numbersPerStop <= pieces.size(); at += numbersPerStop) {
        stops.append({singlePrecision(pieces[at]),
                      Tessarine::NSColorExtension::calibratedColor(singlePrecision(pieces[at + 1]),
                                                                   singlePrecision(pieces[at + 2]),
                                                                   singlePrecision(pieces[at + 3]),
                                                                   singlePrecision(pieces[at + 4]))});
    }
    return stops;
}

GradientStops fromColorToColor(const QString &first, const QString &second)
{
    // The two colours sit at the ends of the range, 0 and 1; passing the same text twice gives a
    // uniform gradient.
    return {{0.0, VXColor::colorFromDescription(first)}, {1.0, VXColor::colorFromDescription(second)}};
}

}  // namespace

QString stringRepresentation(const GradientStops &gradient)
{
    QStringList stops;
    for (const platform::foundation::GradientStop &stop : gradient) {
        // A stop in another space is written by its working RGB components; one without
        // components (a pattern) as zeros, as colour descriptions write it.
        const Color color = stop.color.converted(Color::Space::calibratedRGB);
        stops.append(QString::asprintf("%f %f %f %f %f", stop.location, color.red(), color.green(), color.blue(),
                                       color.alpha()));
    }
    return stops.join(QLatin1Char(' '));
}

GradientStops gradientWithString(const QString &text)
{
    // Empty pieces are kept and counted. "0 1 0 0  1" has six pieces, so it logs a warning and
    // yields one stop whose alpha is the empty piece, 0.
    const QStringList pieces = text.split(QLatin1Char(' '));
    const qsizetype count = pieces.size();
    // The count is at least 1 here, since splitting an empty text gives one empty piece; that text
    // therefore goes on to the colour description below.
    if (count % numbersPerStop == 0)
        return stopsOfGroups(pieces);
    if (count < numbersPerStop)
        return fromColorToColor(text, text);
    // Eight must be caught before the general case, which would read the first five numbers as one
    // stop and drop the other three.
    if (count == 8)
        return fromColorToColor(pieces.mid(0, 4).join(QLatin1Char(' ')), pieces.mid(4, 4).join(QLatin1Char(' ')));
    platform::foundation::Log::warning(
        QStringLiteral("Number of Gradient Components is not a multiple of 5:\n") + text);
    return stopsOfGroups(pieces);
}

GradientStops gradientWithName(const QString &name, const std::optional<QString> &styleKit)
{
    if (styleKit) {
        if (const auto gradient = VXStyleKitRegistry::gradient(*styleKit, name))
            return *gradient;
    }
    return gradientWithString(name);
}

}  // namespace QVXExtension
