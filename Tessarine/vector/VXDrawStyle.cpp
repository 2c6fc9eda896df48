/*
 * Turns SVG style text or an archive into a fill with an optional line, and writes it back to an
 * archive. Style text is first split into a property map, from which the fill and the line each
 * take their own properties; gradient references are looked up in the definitions passed along.
 */
#include "Tessarine/vector/VXDrawStyle.h"

#include "Tessarine/vector/VXVectorDefinitions.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"

namespace Tessarine {

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;

QMap<QString, QString> svgStyleAttributes(const QString &text)
{
    QMap<QString, QString> properties;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        // Only the first colon separates, so "a:b:c" gives key "a" and value "b:c". A closing
        // semicolon leaves an empty part, which is skipped here.
        if (colon >= 0)
            properties.insert(part.left(colon), part.mid(colon + 1));
    }
    return properties;
}

// Keeps an absent property apart from an empty one: "fill:" yields an empty text, not none.
std::optional<QString> svgStyleProperty(const QMap<QString, QString> &properties, const QString &key)
{
    const auto found = properties.constFind(key);
    if (found == properties.constEnd())
        return std::nullopt;
    return *found;
}

VXDrawStyle VXDrawStyle::fromSVGStyle(const std::optional<QString> &style, const VXVectorDefinitions &definitions)
{
    if (!style)
        return VXDrawStyle{std::nullopt, VXFillStyle::color(VXRGBColor::black())};
    const QMap<QString, QString> properties = svgStyleAttributes(*style);
    const VXFillStyle fill = VXFillStyle::fromSVGFill(svgStyleProperty(properties, QStringLiteral("fill")),
                                                      svgStyleProperty(properties, QStringLiteral("fill-opacity")),
                                                      definitions);
    return VXDrawStyle{VXLineStyle::fromSVGAttributes(properties, definitions), fill};
}

void VXDrawStyle::encode(ArchiveEncoder &encoder) const
{
    if (lineStyle)
        encoder.encodeObject(QStringLiteral("lineStyle"), [&](ArchiveEncoder &nested) { lineStyle->encode(nested); });
    encoder.encodeObject(QStringLiteral("fillStyle"), [&](ArchiveEncoder &nested) { fillStyle.encode(nested); });
}

VXDrawStyle VXDrawStyle::decode(const ArchiveDecoder &decoder)
{
    // Stays empty when the key is absent, which is how encode records a style without a line.
    std::optional<VXLineStyle> line;
    if (const auto nested = decoder.decodeObjectIfPresent(QStringLiteral("lineStyle")))
        line = VXLineStyle::decode(*nested);
    return VXDrawStyle{line, VXFillStyle::decode(decoder.decodeObject(QStringLiteral("fillStyle")))};
}

}  // namespace Tessarine
