#include "Tessarine/foundation/ColorAdjustments.h"

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <optional>

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;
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

// The colour's own components and whether it is a calibrated colour; none for a colour that
// cannot be converted to RGB.
std::optional<std::pair<Rgba, bool>> workingComponents(const QColor &color)
{
    if (!color.isValid())
        return std::nullopt;
    const bool calibrated = color.spec() == QColor::ExtendedRgb;
    const QColor rgb = calibrated ? color : color.toRgb();
    return std::pair{Rgba{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()}, calibrated};
}

QColor makeColor(const Rgba &rgba, bool calibrated)
{
    if (!calibrated)
        return QColor::fromRgbF(float(std::clamp(rgba.red, 0.0, 1.0)), float(std::clamp(rgba.green, 0.0, 1.0)),
                                float(std::clamp(rgba.blue, 0.0, 1.0)), float(std::clamp(rgba.alpha, 0.0, 1.0)));
    // Setting each component of an extended colour keeps its float precision.
    QColor color = QColor(Qt::black).toExtendedRgb();
    color.setRedF(float(rgba.red));
    color.setGreenF(float(rgba.green));
    color.setBlueF(float(rgba.blue));
    color.setAlphaF(float(std::clamp(rgba.alpha, 0.0, 1.0)));
    return color;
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

QString describe(const QColor &color)
{
    QString text;
    QDebug(&text).nospace().noquote() << color;
    return text;
}

// The platform's blend towards black (shadow) or white (highlight); none when the colour has no
// RGB form.
std::optional<QColor> blended(const QColor &color, double level, bool towardsWhite)
{
    const auto components = workingComponents(color);
    if (!components)
        return std::nullopt;
    const auto [c, calibrated] = *components;
    const double fraction = std::clamp(level, 0.0, 1.0);
    const double target = towardsWhite ? 1 : 0;
    const auto blend = [&](double value) { return value + (target - value) * fraction; };
    return makeColor({blend(c.red), blend(c.green), blend(c.blue), c.alpha}, calibrated);
}

QColor constantColor(double red, double green, double blue)
{
    return makeColor({red, green, blue, 1}, true);
}

}  // namespace

QColor dim(const QColor &color, double level, bool isDarkMode)
{
    const bool reversed = level < 0;
    const bool darken = reversed == isDarkMode;
    if (const std::optional<QColor> result = blended(color, std::abs(level), !darken))
        return *result;
    // "moder" is the line's long-standing text; tools may search for it.
    Log::warning(QStringLiteral("Could not dim color '") + describe(color) + QStringLiteral("' in ")
                 + (isDarkMode ? QStringLiteral("dark moder") : QStringLiteral("light mode")) + QStringLiteral(" by ")
                 + QString::number(level));
    return color;
}

QColor adjust(const QColor &color, double hue, double saturate, double brighten)
{
    const auto components = workingComponents(color);
    if (!components)
        return color;
    const auto [rgba, calibrated] = *components;
    Hsba hsba = toHsba(rgba);
    if (hsba.saturation > 2.0 / 255) {
        hsba.hue = shiftedHue(hsba.hue, hue);
        hsba.saturation = moved(hsba.saturation, saturate);
    }
    hsba.brightness = moved(hsba.brightness, brighten);
    return makeColor(toRgba(hsba), calibrated);
}

QColor adjustLuminosity(const QColor &color, double hue, double saturate, double luminosity)
{
    const auto components = workingComponents(color);
    if (!components)
        return color;
    const auto [rgba, calibrated] = *components;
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
    return makeColor(toRgba({shiftedHue(hsba.hue, hue), saturation, value, hsba.alpha}), calibrated);
}

QByteArray data(const QColor &color)
{
    if (!color.isValid())
        return {};
    const QColor rgb = color.toExtendedRgb();
    try {
        ArchiveEncoder encoder;
        encoder.setType(archivedColorType);
        encoder.encodeNumbers(componentsKey, {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()});
        return PropertyList::write(encoder.values(), PropertyList::Format::Binary).value_or(QByteArray());
    } catch (const ArchiveError &) {
        // Components that are not finite have no stored form.
        return {};
    }
}

QColor color(const QByteArray &data)
{
    if (const std::optional<QVariant> root = PropertyList::read(data)) {
        try {
            const ArchiveDecoder decoder = ArchiveDecoder::fromValue(*root);
            const QList<double> components = decoder.decodeNumbers(componentsKey);
            if (decoder.type() == archivedColorType && components.size() == 4)
                return makeColor({components[0], components[1], components[2], components[3]}, true);
        } catch (const ArchiveError &) {
        }
    }
    Log::warning(QStringLiteral("Cannot decode color!"));
    constexpr double lightGrayLevel = 2.0 / 3;
    return makeColor({lightGrayLevel, lightGrayLevel, lightGrayLevel, 1}, true);
}

const QColor &kQVXColorDisabled()
{
    static const QColor color = constantColor(217.0 / 255, 217.0 / 255, 217.0 / 255);
    return color;
}

const QColor &kQVXColorWeak()
{
    static const QColor color = constantColor(205.0 / 255, 205.0 / 255, 205.0 / 255);
    return color;
}

const QColor &kQVXColorTint()
{
    static const QColor color = constantColor(0.297, 0.544, 0.945);
    return color;
}

const QColor &kQVXColorStroke()
{
    static const QColor color = constantColor(217.0 / 255, 217.0 / 255, 217.0 / 255);
    return color;
}

}  // namespace Tessarine
