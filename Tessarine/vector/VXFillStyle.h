#pragma once

#include "Tessarine/colour/VXGradient.h"
#include "Tessarine/colour/VXRGBColor.h"

#include <QString>

#include <optional>
#include <variant>

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

class VXVectorDefinitions;

// How an outline is filled: with a colour, with a gradient, not at all, or by erasing what lies
// under it.
class VXFillStyle {
public:
    enum class Kind { color, gradient, none, clear };
    // The number that names the kind in the coded form.
    enum class CodeType : int { none = 0, clear = 1, color = 2, gradient = 3 };

    static VXFillStyle color(const VXRGBColor &color) { return VXFillStyle(color); }
    static VXFillStyle gradient(const VXGradient &gradient) { return VXFillStyle(gradient); }
    static VXFillStyle none() { return VXFillStyle(NoFill()); }
    static VXFillStyle clear() { return VXFillStyle(ClearFill()); }

    // The fill of SVG "fill" and "fill-opacity" values: black without a fill, nothing for
    // "none", a "#" colour or a colour word with the opacity, or a gradient named "url(#id)" in
    // the definitions (white, with a warning, when it is not there).
    static VXFillStyle fromSVGFill(const std::optional<QString> &fill, const std::optional<QString> &opacity,
                                   const VXVectorDefinitions &definitions);

    Kind kind() const { return Kind(m_value.index()); }
    CodeType codeType() const;
    // The colour or gradient of those kinds; none for the others.
    std::optional<VXRGBColor> colorValue() const;
    std::optional<VXGradient> gradientValue() const;

    // The coded form: "type" (the CodeType), then "color" [r, g, b, a] or "gradient" (its
    // object) for those kinds. Decoding also takes a "#RRGGBB" text as "color", and throws
    // ArchiveError for another text, a "type" outside 0 to 3, or a missing or mistyped key.
    void encode(platform::foundation::ArchiveEncoder &encoder) const;
    static VXFillStyle decode(const platform::foundation::ArchiveDecoder &decoder);

private:
    struct NoFill {};
    struct ClearFill {};
    // The alternatives in the order of Kind.
    using Value = std::variant<VXRGBColor, VXGradient, NoFill, ClearFill>;

    explicit VXFillStyle(Value value) : m_value(std::move(value)) {}

    friend bool operator==(const VXFillStyle &left, const VXFillStyle &right);

    Value m_value;
};

// The same kind with equal colours (transparent colours all alike) or equal gradients.
bool operator==(const VXFillStyle &left, const VXFillStyle &right);

}  // namespace Tessarine
