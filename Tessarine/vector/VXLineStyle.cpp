/*
 * Builds a line style from SVG style properties and writes it to and reads it from an archive. It
 * also supplies the number, cap and join parsers that this needs. Colour decides whether there is
 * a style at all; the other properties fall back to defaults when they are missing. The number
 * parsers all go through plainNumber(), so infinities and NaN are turned away in one place.
 */
#include "Tessarine/vector/VXLineStyle.h"

#include "Tessarine/colour/ColorNumberText.h"
#include "Tessarine/vector/VXDrawStyle.h"
#include "Tessarine/vector/VXVectorDefinitions.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"

#include <QStringList>

#include <cmath>

namespace Tessarine {

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;

namespace {

// Only the form "<number>px" gives a width.
double strokeWidth(const std::optional<QString> &text)
{
    if (!text)
        return 1.0;
    // Text after the "px" is ignored. Unlike in pixelNumber(), a number without "px" is not read
    // here and gives the default of 1.
    const qsizetype px = text->indexOf(QLatin1String("px"));
    if (px < 0)
        return 1.0;
    return plainNumber(QStringView(*text).left(px)).value_or(1.0);
}

}  // namespace

// The comparison is exact, so "Butt" counts as an unknown name and gives round, not the absent
// value.
LineCap lineCap(const std::optional<QString> &svgName, LineCap absent)
{
    if (!svgName)
        return absent;
    if (*svgName == QLatin1String("butt"))
        return LineCap::butt;
    if (*svgName == QLatin1String("square"))
        return LineCap::square;
    return LineCap::round;
}

LineJoin lineJoin(const std::optional<QString> &svgName, LineJoin absent)
{
    if (!svgName)
        return absent;
    if (*svgName == QLatin1String("round"))
        return LineJoin::round;
    if (*svgName == QLatin1String("bevel"))
        return LineJoin::bevel;
    return LineJoin::miter;
}

std::optional<double> plainNumber(QStringView text)
{
    const auto number = ColorNumberText::strictNumber(text);
    // The finite check is separate because a parsed number may still be an infinity or NaN.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

double plainNumber(const std::optional<QString> &text, double fallback)
{
    // The fallback covers both cases: no text, and text that is not a plain number.
    return text ? plainNumber(QStringView(*text)).value_or(fallback) : fallback;
}

std::optional<double> pixelNumber(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const qsizetype px = text->indexOf(QLatin1String("px"));
    return plainNumber(px < 0 ? QStringView(*text) : QStringView(*text).left(px));
}

// Unreadable entries are skipped without leaving a gap, so the entries after them move up: "5",
// "x", "3" gives 5 and 3.
QList<double> cgFloat(const QStringList &texts)
{
    QList<double> numbers;
    for (const QString &text : texts) {
        if (const auto number = plainNumber(text))
            numbers.append(*number);
    }
    return numbers;
}

std::optional<VXLineStyle> VXLineStyle::fromSVGAttributes(const QMap<QString, QString> &attributes,
                                                          const VXVectorDefinitions &definitions)
{
    const auto stroke = svgStyleProperty(attributes, QStringLiteral("stroke"));
    if (!stroke)
        return std::nullopt;
    const double opacity = plainNumber(svgStyleProperty(attributes, QStringLiteral("stroke-opacity")), 1.0);
    auto color = VXRGBColor::fromWebColor(*stroke, opacity);
    if (!color)
        color = VXRGBColor::fromSVGColor(*stroke, opacity);
    // Text that neither colour reader accepts gives no stroke at all, not a stroke in a default
    // colour.
    if (!color)
        return std::nullopt;
    std::optional<QList<double>> dashPattern;
    // A property without any number in it, such as "none", gives a list that is present but empty.
    // That differs from a missing property, and encode() writes the key for it.
    if (const auto dashes = svgStyleProperty(attributes, QStringLiteral("stroke-dasharray")))
        dashPattern = cgFloat(dashes->split(QLatin1Char(',')));
    // The values follow the order of the struct's fields, so a reordered field must be moved here
    // and in decode() as well. Cap and join come from the definitions only when the property is
    // missing.
    return VXLineStyle{*color, strokeWidth(svgStyleProperty(attributes, QStringLiteral("stroke-width"))),
                       lineCap(svgStyleProperty(attributes, QStringLiteral("stroke-linecap")), definitions.lineCap()),
                       lineJoin(svgStyleProperty(attributes, QStringLiteral("stroke-linejoin")), definitions.lineJoin()),
                       dashPattern};
}

// The keys and number types must match those in decode(). The dash key is left out when there is
// no pattern, and decode() reads it as optional for that reason; the other four are required.
void VXLineStyle::encode(ArchiveEncoder &encoder) const
{
    encoder.encodeNumbers(QStringLiteral("color"), color.encode());
    encoder.encodeDouble(QStringLiteral("width"), width);
    encoder.encodeInteger(QStringLiteral("capStyle"), int(capStyle));
    encoder.encodeInteger(QStringLiteral("joinStyle"), int(joinStyle));
    if (dashPattern)
        encoder.encodeNumbers(QStringLiteral("dashPattern"), *dashPattern);
}

VXLineStyle VXLineStyle::decode(const ArchiveDecoder &decoder)
{
    const VXRGBColor color = VXRGBColor::decode(decoder.decodeNumbers(QStringLiteral("color")));
    const double width = decoder.decodeDouble(QStringLiteral("width"));
    // Raw values are kept as stored; drawing treats unknown ones as the platform does.
    const auto cap = LineCap(decoder.decodeInteger(QStringLiteral("capStyle")));
    const auto join = LineJoin(decoder.decodeInteger(QStringLiteral("joinStyle")));
    return VXLineStyle{color, width, cap, join, decoder.decodeNumbersIfPresent(QStringLiteral("dashPattern"))};
}

}  // namespace Tessarine
