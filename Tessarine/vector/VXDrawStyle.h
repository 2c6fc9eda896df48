#pragma once

#include "Tessarine/vector/VXFillStyle.h"
#include "Tessarine/vector/VXLineStyle.h"

#include <QMap>
#include <QString>

#include <optional>

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

class VXVectorDefinitions;

// How a path node fills and strokes its outline: a fill and an optional line.
struct VXDrawStyle {
    std::optional<VXLineStyle> lineStyle;
    VXFillStyle fillStyle;

    // The style of an SVG element's "style" text: black fill and no line without one; otherwise
    // the fill of "fill" and "fill-opacity" and the line of the "stroke" properties.
    static VXDrawStyle fromSVGStyle(const std::optional<QString> &style, const VXVectorDefinitions &definitions);

    // The coded form: "lineStyle" (only when there is a line) and "fillStyle". Decoding throws
    // ArchiveError for a missing "fillStyle" or a malformed part.
    void encode(platform::foundation::ArchiveEncoder &encoder) const;
    static VXDrawStyle decode(const platform::foundation::ArchiveDecoder &decoder);
};

// SVG style text ("fill:#F00;stroke:none") as properties: split at ";", each part at its first
// ":"; parts without ":" are skipped, later keys replace earlier ones, nothing is trimmed.
QMap<QString, QString> svgStyleAttributes(const QString &text);
// The value of one property of split style text, or none when the text does not name it.
std::optional<QString> svgStyleProperty(const QMap<QString, QString> &properties, const QString &key);

}  // namespace Tessarine
