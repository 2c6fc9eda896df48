#include "Tessarine/foundation/ColorAdjustments.h"

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <cmath>
#include <optional>

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;
using platform::foundation::Color;
using platform::foundation::Log;
using platform::foundation::PropertyList;

namespace Tessarine {

namespace {

const QString archivedColorType = QStringLiteral("NSColor");
const QString componentsKey = QStringLiteral("components");

struct Rgba {
    double red, green, blue, alpha;
};

struct Hsba {
    double hue, saturation, brightness, alpha;
};

// The colour's components and the RGB space its derivations keep (a grey's is the calibrated
// space); none for no colour.
std::optional<std::pair<Rgba, Color::Space>> workingComponents(const Color &color)
{
    if (!color.isValid())
        return std::nullopt;
    const Color::Space space = color.isRGB() ? color.space() : Color::Space::calibratedRGB;
    return std::pair{Rgba{color.red(), color.green(), color.blue(), color.alpha()}, space};
}

Color makeColor(const Rgba &rgba, Color::Space space)
{
    return Color::calibratedRGB(rgba.red, rgba.green, rgba.blue, std::clamp(rgba.alpha, 0.0, 1.0)).converted(space);
}

Hsba toHsba(const Rgba &c)
{
    const double maximum = std::max({c.red, c.green, c.blue});
    const double minimum = std::min({c.red, c.green, c.blue});
    const double delta = maximum - minimum;
    double hue = 0;
    if (delta > 0) {
        if (maximum == c.red)
            hue = std::fmod((c.green - c.blue) / delta + 6, 6);
        else if (maximum == c.green)
            hue = (c.blue - c.red) / delta + 2;
        else
            hue = (c.red - c.green) / delta + 4;
        hue /= 6;
    }
    const double saturation = maximum > 0 ? delta / maximum : 0;
    return {hue, saturation, maximum, c.alpha};
}

Rgba toRgba(const Hsba &c)
{
    const double hue = (c.hue - std::floor(c.hue)) * 6;
    const int sector = int(hue) % 6;
    const double fraction = hue - std::floor(hue);
    const double v = c.brightness;
    const double p = v * (1 - c.saturation);
    const double q = v * (1 - c.saturation * fraction);
    const double t = v * (1 - c.saturation * (1 - fraction));
    switch (sector) {
    case 0: return {v, t, p, c.alpha};
    case 1: return {q, v, p, c.alpha};
    case 2: return {p, v, t, c.alpha};
    case 3: return {p, q, v, c.alpha};
    case 4: return {t, p, v, c.alpha};
    default: return {v, p, q, c.alpha};
    }
}

// Moves a component the fraction of the way towards 1 (positive) or towards 0 (negative).
double moved(double value, double fraction)
{
    return fraction >= 0 ? value + (1 - value) * fraction : value + value * fraction;
}

double shiftedHue(double hue, double shift)
{
    double shifted = hue + shift;
    if (shifted > 1)
        shifted -= 1;
    if (shifted < 0)
        shifted += 1;
    return shifted;
}

// The platform's blend towards black (shadow) or white (highlight); none when the colour has no
// RGB form.
std::optional<Color> blended(const Color &color, double level, bool towardsWhite)
{
    const auto components = workingComponents(color);
    if (!components)
        return std::nullopt;
    const auto [c, space] = *components;
    const double fraction = std::clamp(level, 0.0, 1.0);
    const double target = towardsWhite ? 1 : 0;
    const auto blend = [&](double value) { return value + (target - value) * fraction; };
    return makeColor({blend(c.red), blend(c.green), blend(c.blue), c.alpha}, space);
}

Color constantColor(double red, double green, double blue)
{
    return Color::calibratedRGB(red, green, blue, 1);
}

}  // namespace

Color dim(const Color &color, double level, bool isDarkMode)
{
    const bool reversed = level < 0;
    const bool darken = reversed == isDarkMode;
    if (const std::optional<Color> result = blended(color, std::abs(level), !darken))
        return *result;
    // "moder" is the line's long-standing text; tools may search for it.
    Log::warning(QStringLiteral("Could not dim color '") + color.description() + QStringLiteral("' in ")
                 + (isDarkMode ? QStringLiteral("dark moder") : QStringLiteral("light mode")) + QStringLiteral(" by ")
                 + QString::number(level));
    return color;
}

Color adjust(const Color &color, double hue, double saturate, double brighten)
{
    const auto components = workingComponents(color);
    if (!components)
        return color;
    const auto [rgba, space] = *components;
    Hsba hsba = toHsba(rgba);
    if (hsba.saturation > 2.0 / 255) {
        hsba.hue = shiftedHue(hsba.hue, hue);
        hsba.saturation = moved(hsba.saturation, saturate);
    }
    hsba.brightness = moved(hsba.brightness, brighten);
    return makeColor(toRgba(hsba), space);
}

Color adjustLuminosity(const Color &color, double hue, double saturate, double luminosity)
{
    const auto components = workingComponents(color);
    if (!components)
        return color;
    const auto [rgba, space] = *components;
    const Hsba hsba = toHsba(rgba);
    const double s = hsba.saturation;
    const double b = hsba.brightness;
    const double lightness = (2 - s) * b / 2;
    // Black and white have no saturation of their own in this model (and would divide by zero).
    const double spread = 1 - std::abs(2 * lightness - 1);
    const double hslSaturation = std::min((spread > 0 ? s * b / spread : 0) + saturate, 1.0);
    const double newLightness = std::max(std::min(lightness + luminosity, 1.0), 0.0);
    const double value = std::clamp(
        (2 * newLightness + (1 - std::abs(2 * newLightness - 1)) * std::max(hslSaturation, 0.0)) / 2, 0.0, 1.0);
    const double saturation = value > 0 ? std::clamp(2 * (value - newLightness) / value, 0.0, 1.0) : 0.0;
    return makeColor(toRgba({shiftedHue(hsba.hue, hue), saturation, value, hsba.alpha}), space);
}

Color calibratedHSB(double hue, double saturation, double brightness, double alpha)
{
    return makeColor(toRgba({hue, saturation, brightness, alpha}), Color::Space::calibratedRGB);
}

QByteArray data(const Color &color)
{
    if (!color.isValid())
        return {};
    try {
        ArchiveEncoder encoder;
        encoder.setType(archivedColorType);
        encoder.encodeNumbers(componentsKey, {color.red(), color.green(), color.blue(), color.alpha()});
        return PropertyList::write(encoder.values(), PropertyList::Format::Binary).value_or(QByteArray());
    } catch (const ArchiveError &) {
        // Components that are not finite have no stored form.
        return {};
    }
}

Color color(const QByteArray &data)
{
    if (const std::optional<QVariant> root = PropertyList::read(data)) {
        try {
            const ArchiveDecoder decoder = ArchiveDecoder::fromValue(*root);
            const QList<double> components = decoder.decodeNumbers(componentsKey);
            if (decoder.type() == archivedColorType && components.size() == 4)
                return makeColor({components[0], components[1], components[2], components[3]},
                                 Color::Space::calibratedRGB);
        } catch (const ArchiveError &) {
        }
    }
    Log::warning(QStringLiteral("Cannot decode color!"));
    constexpr double lightGrayLevel = 2.0 / 3;
    return Color::calibratedRGB(lightGrayLevel, lightGrayLevel, lightGrayLevel, 1);
}

const Color &kQVXColorDisabled()
{
    static const Color color = constantColor(217.0 / 255, 217.0 / 255, 217.0 / 255);
    return color;
}

const Color &kQVXColorWeak()
{
    static const Color color = constantColor(205.0 / 255, 205.0 / 255, 205.0 / 255);
    return color;
}

const Color &kQVXColorTint()
{
    static const Color color = constantColor(0.297, 0.544, 0.945);
    return color;
}

const Color &kQVXColorStroke()
{
    static const Color color = constantColor(217.0 / 255, 217.0 / 255, 217.0 / 255);
    return color;
}

}  // namespace Tessarine
