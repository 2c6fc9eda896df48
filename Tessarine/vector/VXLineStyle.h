#pragma once

#include "Tessarine/colour/VXRGBColor.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <optional>

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

class VXVectorDefinitions;

// Line ends and corners, stored as these raw numbers.
enum class LineCap : int { butt = 0, round = 1, square = 2 };
enum class LineJoin : int { miter = 0, round = 1, bevel = 2 };

// The cap of an SVG name: "butt" and "square" as named, any other name round; the given cap when
// there is no name.
LineCap lineCap(const std::optional<QString> &svgName, LineCap absent);
// The join of an SVG name: "round" and "bevel" as named, any other name miter; the given join
// when there is no name.
LineJoin lineJoin(const std::optional<QString> &svgName, LineJoin absent);

// How an outline is stroked. Dash lengths are in the outline's own units (not multiples of the
// width); no dash pattern means a solid line.
struct VXLineStyle {
    VXRGBColor color;
    double width;
    LineCap capStyle;
    LineJoin joinStyle;
    std::optional<QList<double>> dashPattern;

    // The stroke of SVG style properties; none when there is no "stroke" or it is "none".
    static std::optional<VXLineStyle> fromSVGAttributes(const QMap<QString, QString> &attributes,
                                                        const VXVectorDefinitions &definitions);

    // The coded form: "color" [r, g, b, a], "width", "capStyle", "joinStyle", and "dashPattern"
    // when there is one. Decoding throws ArchiveError for a missing or mistyped key.
    void encode(platform::foundation::ArchiveEncoder &encoder) const;
    static VXLineStyle decode(const platform::foundation::ArchiveDecoder &decoder);
};

// A text that is entirely one finite number in the C locale's notation, nothing around it.
// Infinities and NaN count as no number: no saved form could keep them.
std::optional<double> plainNumber(QStringView text);
// The plain number of the text; the fallback for no text or a text that is not one.
double plainNumber(const std::optional<QString> &text, double fallback);
// The plain number before the first "px" of the text, or of the whole text when it has none
// ("10px" and "10" give 10, "10em" and " 10" none); none for no text.
std::optional<double> pixelNumber(const std::optional<QString> &text);
// The entries that are plain numbers, in order.
QList<double> cgFloat(const QStringList &texts);

}  // namespace Tessarine
