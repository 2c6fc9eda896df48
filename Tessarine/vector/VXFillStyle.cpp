/*
 * Holds one of four kinds of fill and converts it from SVG attributes and to and from an archive.
 * The value is a variant, so the colour and gradient accessors return something for their own kind
 * only, and encoding and comparison rely on that. SVG input always ends in some fill, with
 * fallbacks for unreadable text, while a malformed archive throws.
 */
#include "Tessarine/vector/VXFillStyle.h"

#include "Tessarine/vector/VXVectorDefinitions.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Log.h"

namespace Tessarine {

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;

VXFillStyle VXFillStyle::fromSVGFill(const std::optional<QString> &fill, const std::optional<QString> &opacityText,
                                     const VXVectorDefinitions &definitions)
{
    const double opacity = plainNumber(opacityText, 1.0);
    if (!fill)
        return color(VXRGBColor::black());
    if (*fill == QLatin1String("none"))
        return none();
    // The readings are tried in order: web colour, gradient reference, then the SVG colour forms.
    // The first that fits wins.
    if (const auto web = VXRGBColor::fromWebColor(*fill, opacity))
        return color(*web);
    const qsizetype urlStart = fill->indexOf(QLatin1String("url(#"));
    if (urlStart >= 0) {
        // Skips the five characters of "url(#". For "url(#g1)" the id starts at 5, the bracket is
        // at 7, and the id is "g1".
        const qsizetype idStart = urlStart + 5;
        const qsizetype idEnd = fill->indexOf(QLatin1Char(')'), idStart);
        // Without a closing bracket the text falls through to the colour reading at the end.
        if (idEnd >= 0) {
            const QString id = fill->mid(idStart, idEnd - idStart);
            const auto found = definitions.gradients().constFind(id);
            if (found != definitions.gradients().constEnd())
                return gradient(*found);
            platform::foundation::Log::warning(QStringLiteral("cannot find url '") + id + QLatin1Char('\''));
            return color(VXRGBColor::white());
        }
    }
    // Text that is no colour either becomes black with the given opacity.
    return color(VXRGBColor::fromSVGColor(*fill, opacity).value_or(VXRGBColor(0, 0, 0, opacity)));
}

// Maps the kind to the number that is archived. These numbers are what decode switches on, so
// changing them would make existing archives read differently.
VXFillStyle::CodeType VXFillStyle::codeType() const
{
    switch (kind()) {
    case Kind::color:
        return CodeType::color;
    case Kind::gradient:
        return CodeType::gradient;
    case Kind::none:
        return CodeType::none;
    case Kind::clear:
        break;
    }
    return CodeType::clear;
}

std::optional<VXRGBColor> VXFillStyle::colorValue() const
{
    if (const auto *value = std::get_if<VXRGBColor>(&m_value))
        return *value;
    return std::nullopt;
}

std::optional<VXGradient> VXFillStyle::gradientValue() const
{
    if (const auto *value = std::get_if<VXGradient>(&m_value))
        return *value;
    return std::nullopt;
}

void VXFillStyle::encode(ArchiveEncoder &encoder) const
{
    encoder.encodeInteger(QStringLiteral("type"), int(codeType()));
    // At most one of the two values is present; none and clear are written as the type alone.
    if (const auto value = colorValue())
        encoder.encodeNumbers(QStringLiteral("color"), value->encode());
    if (const auto value = gradientValue())
        encoder.encodeObject(QStringLiteral("gradient"), [&](ArchiveEncoder &nested) { value->encode(nested); });
}

VXFillStyle VXFillStyle::decode(const ArchiveDecoder &decoder)
{
    const QString typeKey = QStringLiteral("type");
    switch (decoder.decodeInteger(typeKey)) {
    case int(CodeType::none):
        return none();
    case int(CodeType::clear):
        return clear();
    case int(CodeType::color): {
        const QString colorKey = QStringLiteral("color");
        // A colour may be given as web colour text, read as fully opaque, besides the numbers that
        // encode writes. Text that does not parse throws instead of falling back to a default.
        if (decoder.isString(colorKey)) {
            const QString text = decoder.decodeString(colorKey);
            if (const auto web = VXRGBColor::fromWebColor(text, 1.0))
                return color(*web);
            throw ArchiveError(ArchiveError::Kind::InvalidValue, decoder.path(),
                               QStringLiteral("'%1' is no web colour").arg(text));
        }
        return color(VXRGBColor::decode(decoder.decodeNumbers(colorKey)));
    }
    case int(CodeType::gradient):
        return gradient(VXGradient::decode(decoder.decodeObject(QStringLiteral("gradient"))));
    default:
        break;
    }
    throw ArchiveError(ArchiveError::Kind::InvalidValue, decoder.path(), QStringLiteral("unknown fill type"));
}

bool operator==(const VXFillStyle &left, const VXFillStyle &right)
{
    if (left.kind() != right.kind())
        return false;
    // The kinds are equal by now, so when the left side has a value the right side has one too and
    // can be dereferenced.
    if (const auto color = left.colorValue())
        return *color == *right.colorValue();
    if (const auto gradient = left.gradientValue())
        return *gradient == *right.gradientValue();
    // None and clear carry no value, so equal kinds are enough.
    return true;
}

}  // namespace Tessarine
