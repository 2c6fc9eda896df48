/*
 * Converts an SVG gradient element and its "stop" children to a VXGradient. gradient() checks the
 * element's name, reads the transform, has colorStops() collect the stops, and then takes the
 * geometry from the attributes that belong to the kind. Numbers that cannot be read get a default
 * or are left out, so they do not end the conversion. No state is kept between calls.
 */
#include "Tessarine/vector/VXGradient+SVG.h"

#include "Tessarine/vector/VXDrawStyle.h"
#include "Tessarine/vector/VXLineStyle.h"
#include "Tessarine/vector/VXVectorNode.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "platform/foundation/Log.h"

namespace Tessarine::VXGradientSVG {

namespace {

// A missing attribute and one that is not a plain finite number, such as "50%", both give the
// value of absent.
double numberAttribute(const VXXMLNode &svgNode, const QString &name, double absent)
{
    return plainNumber(svgNode.attribute(name), absent);
}

QPointF pointAttributes(const VXXMLNode &svgNode, const QString &x, const QString &y)
{
    return QPointF(numberAttribute(svgNode, x, 0), numberAttribute(svgNode, y, 0));
}

}  // namespace

std::optional<VXGradient> gradient(const VXXMLNode &svgNode)
{
    const bool radial = svgNode.name() == QLatin1String("radialGradient");
    // Other elements leave before their children are read, so colorStops() logs no warning for
    // them.
    if (!radial && svgNode.name() != QLatin1String("linearGradient"))
        return std::nullopt;
    std::optional<QTransform> transform;
    if (const auto text = svgNode.attribute(QStringLiteral("gradientTransform")))
        transform = svgMatrix(text);
    const auto [colors, locations] = colorStops(svgNode);
    // A centre or end point coordinate without a number counts as 0, a radius without one as 1.
    const VXGradientType type =
        radial ? VXGradientType::radial(pointAttributes(svgNode, QStringLiteral("cx"), QStringLiteral("cy")),
                                        numberAttribute(svgNode, QStringLiteral("r"), 1.0))
               : VXGradientType::linear(pointAttributes(svgNode, QStringLiteral("x1"), QStringLiteral("y1")),
                                        pointAttributes(svgNode, QStringLiteral("x2"), QStringLiteral("y2")));
    return VXGradient(colors, type, locations, transform);
}

std::pair<QList<VXRGBColor>, std::optional<QList<double>>> colorStops(const VXXMLNode &svgNode)
{
    QList<VXRGBColor> colors;
    QList<double> locations;
    for (const auto &stop : svgNode.children(QStringLiteral("stop"))) {
        // Offsets and colours go into separate lists, and the offset is stored before the style is
        // looked at. A stop without a readable colour therefore still adds its location.
        if (const auto offset = stop->attribute(QStringLiteral("offset"))) {
            if (const auto location = plainNumber(*offset))
                locations.append(*location);
        }
        const auto style = stop->attribute(QStringLiteral("style"));
        if (!style)
            continue;
        const QMap<QString, QString> properties = svgStyleAttributes(*style);
        const double opacity = plainNumber(svgStyleProperty(properties, QStringLiteral("stop-opacity")), 1.0);
        const auto colorText = svgStyleProperty(properties, QStringLiteral("stop-color"));
        if (!colorText)
            continue;
        // The second reader sees the text only when the first finds no colour in it; both get the
        // same opacity.
        auto color = VXRGBColor::fromWebColor(*colorText, opacity);
        if (!color)
            color = VXRGBColor::fromSVGColor(*colorText, opacity);
        if (color)
            colors.append(*color);
    }
    // This test comes before the counts are compared, so offsets without a single colour also end
    // here, and the two default colours carry no locations.
    if (colors.isEmpty()) {
        platform::foundation::Log::warning(QStringLiteral("no color stops for gradient found"));
        return {{VXRGBColor::white(), VXRGBColor::black()}, std::nullopt};
    }
    // Three stops with offsets 0, 0.5 and 1, one of them without a colour, give 2 colours and 3
    // locations. The lists cannot be paired then, so all the locations are dropped.
    if (colors.size() != locations.size()) {
        platform::foundation::Log::warning(QStringLiteral("Color (%1) and Locations (%2) don't match up.")
                                               .arg(colors.size())
                                               .arg(locations.size()));
        return {colors, std::nullopt};
    }
    return {colors, locations};
}

}  // namespace Tessarine::VXGradientSVG
