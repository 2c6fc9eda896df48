#pragma once

#include "Tessarine/colour/VXRGBColor.h"

#include <QColor>
#include <QFont>
#include <QStringList>

#include <optional>

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

// The font and colour of a vector text, read from the CSS-like properties of an SVG "style"
// text ("font-family", "font-size", "fill", "fill-opacity") and kept ready for drawing.
struct VXVectorFontStyle {
    // What drawing takes from the style; derived from the other fields, never saved.
    struct Attributes {
        QFont font;
        QColor foregroundColor;
    };

    // The entries of "font-family", trimmed: the first names a font, the second a family, the
    // third a style; further entries are kept but not used.
    QStringList families;
    // In points, which are model units.
    double size = 12;
    VXRGBColor color = VXRGBColor::black();
    Attributes attributes;

    VXVectorFontStyle() : VXVectorFontStyle(std::nullopt) {}
    // No style, or one without properties, gives the default font at 12 points in black.
    explicit VXVectorFontStyle(const std::optional<QString> &style);
    VXVectorFontStyle(const QStringList &families, double size, const VXRGBColor &color);

    // The installed font whose full or PostScript name is the first entry, of the family of the
    // second and the style of the third, as fontconfig knows them; the default font when there
    // is no entry or no installed font answers. Its size is the given one in points.
    static QFont font(const QStringList &families, double size);

    // "families" (list of strings), "size" and "color" ([r, g, b, a]). Decoding throws
    // ArchiveError for a missing or mistyped key and rebuilds the attributes.
    void encode(platform::foundation::ArchiveEncoder &encoder) const;
    static VXVectorFontStyle decode(const platform::foundation::ArchiveDecoder &decoder);
};

}  // namespace Tessarine
