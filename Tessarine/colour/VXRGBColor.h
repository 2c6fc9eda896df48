#pragma once

#include "platform/foundation/Color.h"

#include <QList>
#include <QString>

#include <optional>

namespace Tessarine {

struct VXHSLColor;
struct VXHSVColor;

// A colour as four doubles, red, green, blue and alpha, nominally 0 to 1 and never clamped,
// independent of the platform's colour class. A plain value, safe on any thread.
struct VXRGBColor {
    double r;
    double g;
    double b;
    double a;

    VXRGBColor(double red, double green, double blue, double alpha) : r(red), g(green), b(blue), a(alpha) {}

    static const VXRGBColor &black();  // (0, 0, 0, 1)
    static const VXRGBColor &white();  // (1, 1, 1, 1)

    // The platform colour with these components in the working RGB space.
    platform::foundation::Color cgColor() const;
    // True for opaque white and anything brighter: r + g + b + a >= 4.
    bool isWhite() const;

    // f * other + (1 - f) * this for every component; f is not clamped.
    VXRGBColor blended(double fraction, const VXRGBColor &other) const;
    VXHSLColor hslColor() const;
    VXHSVColor hsvColor() const;

    // "#RRGGBB" in upper-case hexadecimal; alpha is not part of it.
    QString webColor() const;
    // From "#RRGGBB" or "#RGB" with the given alpha; no colour (and one warning line for an
    // unreadable component) when the text is not such a form.
    static std::optional<VXRGBColor> fromWebColor(const QString &text, double opacity);
    // From an SVG colour value: "black", "white", "rgb(R,G,B)" on a 0 to 255 scale. No colour for
    // an absent text or "none"; any other text logs a warning and gives black with the opacity.
    static std::optional<VXRGBColor> fromSVGColor(const std::optional<QString> &text, double opacity);

    // The coded form: exactly the four numbers r, g, b, a, stored under a key with
    // ArchiveEncoder::encodeNumbers; ArchiveDecoder::decodeNumbers reads it back and refuses a
    // list with an element that is not a number.
    QList<double> encode() const;
    // Reads a coded form by its count of numbers: none gives white, one gives (x, x, x, x), two
    // give grey x with alpha y, three an opaque colour, four or more the first four.
    static VXRGBColor decode(const QList<double> &numbers);
};

// Equal when both alphas are 0, whatever the other components; otherwise when all four
// components are equal.
bool operator==(const VXRGBColor &left, const VXRGBColor &right);

}  // namespace Tessarine
