#include "Tessarine/colour/VXRGBColor.h"

#include "Tessarine/colour/ColorNumberText.h"
#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/colour/VXHSLColor.h"
#include "Tessarine/colour/VXHSVColor.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>

using platform::foundation::Log;

namespace Tessarine {

namespace {

// The hue both conversions from RGB share; a grey (0/0) has hue 0.
double hueOf(const VXRGBColor &color)
{
    const double max = std::max({color.r, color.g, color.b});
    const double min = std::min({color.r, color.g, color.b});
    const double d = max - min;
    double raw = 0;
    if (max != 0) {
        if (max == color.r)
            raw = (color.g - color.b) / d;
        else if (max == color.g)
            raw = (color.b - color.r) / d + 2;
        else
            raw = (color.r - color.g) / d + 4;
    }
    const double h = std::fmod(raw / 6 + 1, 1.0);
    return std::isnan(h) ? 0 : h;
}

// One web colour component: 0 to 255 and beyond without an upper clamp, as the form allows
// three digits. Negative and NaN components have no such text and write as 0; the cap keeps
// infinity printable.
qint64 webComponent(double component)
{
    const double scaled = std::round(component * 255);
    if (!(scaled > 0))
        return 0;
    constexpr double cap = 4294967295.0;
    return static_cast<qint64>(std::min(scaled, cap));
}

// Two characters as a base-16 integer with an optional sign; no value for anything else.
std::optional<int> hexPair(QStringView pair)
{
    if (pair.size() != 2)
        return std::nullopt;
    auto digit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') return u - '0';
        if (u >= 'a' && u <= 'f') return u - 'a' + 10;
        if (u >= 'A' && u <= 'F') return u - 'A' + 10;
        return -1;
    };
    const QChar first = pair[0];
    const int second = digit(pair[1]);
    if (second < 0)
        return std::nullopt;
    if (first == QLatin1Char('+'))
        return second;
    if (first == QLatin1Char('-'))
        return -second;
    const int high = digit(first);
    if (high < 0)
        return std::nullopt;
    return high * 16 + second;
}

bool isASCII(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

}  // namespace

const VXRGBColor &VXRGBColor::black()
{
    static const VXRGBColor color(0, 0, 0, 1);
    return color;
}

const VXRGBColor &VXRGBColor::white()
{
    static const VXRGBColor color(1, 1, 1, 1);
    return color;
}

platform::foundation::Color VXRGBColor::cgColor() const
{
    return NSColorExtension::calibratedColor(r, g, b, a);
}

bool VXRGBColor::isWhite() const
{
    return r + g + b + a >= 4;
}

VXRGBColor VXRGBColor::blended(double fraction, const VXRGBColor &other) const
{
    auto mix = [fraction](double mine, double theirs) { return fraction * theirs + (1 - fraction) * mine; };
    return VXRGBColor(mix(r, other.r), mix(g, other.g), mix(b, other.b), mix(a, other.a));
}

VXHSLColor VXRGBColor::hslColor() const
{
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double d = max - min;
    const double sum = max + min;
    const double l = sum / 2;
    double s = 0;
    if (sum != 0 && sum != 2)
        s = l < 0.5 ? d / sum : d / (2 - sum);
    return VXHSLColor{hueOf(*this), s, l, a};
}

VXHSVColor VXRGBColor::hsvColor() const
{
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double s = max == 0 ? 0 : (max - min) / max;
    return VXHSVColor{hueOf(*this), s, max, a};
}

QString VXRGBColor::webColor() const
{
    auto hex = [](double component) {
        return QStringLiteral("%1").arg(webComponent(component), 2, 16, QLatin1Char('0')).toUpper();
    };
    return QLatin1Char('#') + hex(r) + hex(g) + hex(b);
}

std::optional<VXRGBColor> VXRGBColor::fromWebColor(const QString &text, double opacity)
{
    if (text.isEmpty() || text[0] != QLatin1Char('#'))
        return std::nullopt;
    QString expanded = text;
    if (text.size() == 4 && isASCII(text)) {
        expanded = QStringLiteral("#");
        for (int i = 1; i < 4; ++i)
            expanded += QString(2, text[i]);
    }

    static const char *const names[] = {"Red", "Green", "Blue"};
    double components[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> value = hexPair(QStringView(expanded).mid(1 + 2 * i).left(2));
        if (!value) {
            Log::warning(QLatin1String(names[i]) + QStringLiteral(" not recognized of '") + expanded
                         + QStringLiteral("' ('") + text + QStringLiteral("')"));
            return std::nullopt;
        }
        components[i] = *value / 255.0;
    }
    return VXRGBColor(components[0], components[1], components[2], opacity);
}

std::optional<VXRGBColor> VXRGBColor::fromSVGColor(const std::optional<QString> &text, double opacity)
{
    if (!text)
        return std::nullopt;
    if (*text == QLatin1String("black"))
        return black();
    if (*text == QLatin1String("white"))
        return white();
    if (*text == QLatin1String("none"))
        return std::nullopt;

    if (!text->contains(QLatin1String("rgb"))) {
        Log::warning(QStringLiteral("unknown color '") + *text + QLatin1Char('\''));
        return VXRGBColor(0, 0, 0, opacity);
    }
    auto isWrapper = [](QChar c) {
        return c == QLatin1Char('r') || c == QLatin1Char('g') || c == QLatin1Char('b')
            || c == QLatin1Char('(') || c == QLatin1Char(')');
    };
    QStringView inner(*text);
    while (!inner.isEmpty() && isWrapper(inner.front()))
        inner = inner.mid(1);
    while (!inner.isEmpty() && isWrapper(inner.back()))
        inner.chop(1);

    const QList<QStringView> parts = inner.split(QLatin1Char(','));
    if (parts.size() == 3) {
        const auto red = ColorNumberText::strictNumber(parts[0]);
        const auto green = ColorNumberText::strictNumber(parts[1]);
        const auto blue = ColorNumberText::strictNumber(parts[2]);
        if (red && green && blue)
            return VXRGBColor(*red / 255, *green / 255, *blue / 255, opacity);
    }
    Log::warning(QStringLiteral("rgb does not have 3 values '") + *text + QLatin1Char('\''));
    return VXRGBColor(0, 0, 0, opacity);
}

QList<double> VXRGBColor::encode() const
{
    return {r, g, b, a};
}

VXRGBColor VXRGBColor::decode(const QList<double> &numbers)
{
    switch (numbers.size()) {
    case 0: return white();
    case 1: return VXRGBColor(numbers[0], numbers[0], numbers[0], numbers[0]);
    case 2: return VXRGBColor(numbers[0], numbers[0], numbers[0], numbers[1]);
    case 3: return VXRGBColor(numbers[0], numbers[1], numbers[2], 1);
    default: return VXRGBColor(numbers[0], numbers[1], numbers[2], numbers[3]);
    }
}

bool operator==(const VXRGBColor &left, const VXRGBColor &right)
{
    if (left.a == 0 && right.a == 0)
        return true;
    return left.r == right.r && left.g == right.g && left.b == right.b && left.a == right.a;
}

}  // namespace Tessarine
