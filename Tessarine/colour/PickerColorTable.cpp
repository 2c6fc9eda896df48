#include "Tessarine/colour/PickerColorTable.h"

#include "Tessarine/colour/GradientDrawing.h"
#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/colour/VXHSVColor.h"
#include "Tessarine/colour/VXHasAlpha.h"
#include "Tessarine/colour/VXRGBColor.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>

using platform::foundation::Color;
using platform::foundation::Log;

namespace Tessarine::PickerColorTable {

namespace {

const Color &platformRed()
{
    static const Color red = Color::deviceRGB(1, 0, 0, 1);
    return red;
}

Color hueColorOf(const VXColorList &table, double hue)
{
    const QList<Color> colors = table.colors();
    const Color color = GradientDrawing::interpolatedColor(GradientDrawing::evenlySpaced(colors), hue);
    if (color.isValid())
        return color;
    Log::warning(QStringLiteral("Could not get hue color"));
    return colors.isEmpty() ? platformRed() : colors.front();
}

}  // namespace

const QList<Color> &defaultColors()
{
    static const QList<Color> colors = {platformRed(), Color::deviceRGB(0, 1, 0, 1), Color::deviceRGB(0, 0, 1, 1),
                                        platformRed()};
    return colors;
}

const QList<VXColorValue> &defaultColorValues()
{
    static const QList<VXColorValue> values = {{0, 1, 1}, {0.3333, 1, 1}, {0.6666, 1, 1}, {0, 1, 1}};
    return values;
}

std::optional<Strength> strengthAt(const QList<VXColorValue> &values, qsizetype count, double hue)
{
    const double steps = double(count - 1);
    double k = std::floor(steps * hue);
    k = std::max(0.0, std::min(k, double(count - 2)));
    double t = steps * (hue - k / steps);
    t = std::max(0.0, std::min(t, 1.0));
    const auto index = qsizetype(k);
    if (index < 0 || index + 1 >= values.size())
        return std::nullopt;
    const VXColorValue &low = values[index];
    const VXColorValue &high = values[index + 1];
    return Strength{(1 - t) * low.saturation + t * high.saturation, (1 - t) * low.brightness + t * high.brightness};
}

SaturationValue hsvFromHSL(double saturation, double luminocity)
{
    const double value = luminocity + saturation * std::min(luminocity, 1 - luminocity);
    return {value <= 0 ? 0.0 : 2 - 2 * luminocity / value, value};
}

SaturationLuminocity hslFromHSV(double saturation, double value)
{
    const double luminocity = value * (1 - saturation / 2);
    const double hslSaturation = (luminocity >= 1 || luminocity <= 0)
                                     ? 0.0
                                     : (value - luminocity) / std::min(luminocity, 1 - luminocity);
    return {hslSaturation, luminocity};
}

Color hsbColor(double hue, double saturation, double brightness, double alpha)
{
    const VXRGBColor rgb = VXHSVColor{hue, saturation, brightness, alpha}.rgbColor();
    return NSColorExtension::calibratedColor(rgb.r, rgb.g, rgb.b, alpha);
}

Color visualColor(const VXColorList &table, double hue, double saturation, double value)
{
    const auto strength = strengthAt(table.colorValues(), table.colors().size(), hue);
    if (!strength) {
        Log::warning(QStringLiteral("A HSV color could not be generated"));
        return fallbackPickerColor();
    }
    return hsbColor(hue, strength->saturation * saturation,
                    strength->brightness * saturation * value + (1 - saturation) * value, 1);
}

Color currentColor(const VXHSVColorList &list)
{
    return visualColor(list, list.hue(), list.saturation(), list.brightness());
}

Color currentColor(const VXHSLColorList &list)
{
    const SaturationValue hsv = hsvFromHSL(list.saturation(), list.luminocity());
    return visualColor(list, list.hue(), hsv.saturation, hsv.value);
}

Color currentColorWithAlpha(const VXHSLColorList &list)
{
    const Color color = currentColor(list);
    if (const auto *withAlpha = dynamic_cast<const VXHasAlpha *>(&list))
        return color.withAlpha(withAlpha->alpha());
    return color;
}

Color hueColor(const VXHSVColorList &list)
{
    const Color color = hueColorOf(list, list.hue());
    if (list.colors().size() < 2)
        return color;
    const Color blendedColor = NSColorExtension::blended(Color::calibratedWhite(1, 1), list.saturation(), color);
    return blendedColor.isValid() ? blendedColor : color;
}

Color hueColor(const VXHSLColorList &list)
{
    return hueColorOf(list, list.hue());
}

}  // namespace Tessarine::PickerColorTable
