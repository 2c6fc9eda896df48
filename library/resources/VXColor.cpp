/*
 * Converts between colours and their stored text, and makes colours from hue, saturation and
 * value. A description is tried as an image name first, then as hexadecimal pairs, then as
 * numbers, and the component lists go to ColorComponents, which builds the colour. Images become
 * pattern colours, and the noise pattern is made once and shared.
 */
#include "library/resources/VXColor.h"

#include "library/resources/BundleImageLookup.h"
#include "library/resources/ColorComponents.h"
#include "library/resources/ColorNames.h"
#include "library/resources/HexadecimalText.h"

#include "platform/foundation/Log.h"

#include "Tessarine/colour/NSColor+Additions.h"

#include <QImage>

#include <cmath>

using platform::foundation::Color;

namespace {

// One component per complete pair after the "#"; a pair that is not hexadecimal reads as 0.
QList<double> hexComponents(const QString &text)
{
    QList<double> components;
    // Starts behind the "#" and ignores a last digit without a partner: "#FF8000" gives 1, 128/255
    // and 0, whereas "#FF800" gives only the first two.
    for (qsizetype at = 1; at + 1 < text.size(); at += 2) {
        const int high = QVXExtension::hexDigit(text.at(at));
        const int low = QVXExtension::hexDigit(text.at(at + 1));
        components.append(high < 0 || low < 0 ? 0.0 : (high * 16 + low) / 255.0);
    }
    return components;
}

}  // namespace

Color VXColor::colorFromDescription(const QString &description)
{
    if (description.isEmpty())
        return ColorComponents::colorFromComponents({0, 0, 0});
    // The image lookup precedes both text forms, so an image whose name looks like a colour takes
    // precedence over that colour.
    const QImage image = QVXExtension::applicationImageNamed(description);
    if (!image.isNull())
        return Color::pattern(QVariant(image));
    if (description.startsWith(QLatin1Char('#')))
        return ColorComponents::colorFromComponents(hexComponents(description));
    return ColorComponents::colorFromComponents(ColorComponents::numbers(description));
}

QString VXColor::descriptionForNSColor(const Color &color)
{
    return QVXExtension::name(color);
}

Color VXColor::colorFromHsv(const HSV &hsv)
{
    const double value = hsv.value;
    // Without saturation the hue has no effect, and the result is a grey of the given value.
    if (hsv.saturation == 0)
        return Tessarine::NSColorExtension::calibratedColor(value, value, value, 1);
    // Six sectors make the full turn. Hue 0.25 gives 1.5, so whole is 1 and fraction 0.5; with
    // saturation and value 1, p is 0 and q is 0.5, and the colour is red 0.5, green 1, blue 0.
    const double sector = hsv.hue * 360 / 60;
    const double whole = std::floor(sector);
    const float fraction = float(sector - whole);
    const float saturation = float(hsv.saturation);
    const float p = float(value) * (1 - saturation);
    const float q = float(value) * (1 - saturation * fraction);
    const float t = float(value) * (1 - saturation * (1 - fraction));
    double red = value, green = p, blue = q;  // sector 5 and any sector out of range
    if (whole == 0) {
        red = value, green = t, blue = p;
    } else if (whole == 1) {
        red = q, green = value, blue = p;
    } else if (whole == 2) {
        red = p, green = value, blue = t;
    } else if (whole == 3) {
        red = p, green = q, blue = value;
    } else if (whole == 4) {
        red = t, green = p, blue = value;
    }
    return Tessarine::NSColorExtension::calibratedColor(red, green, blue, 1);
}

std::optional<Color> VXColor::noiseColor()
{
    // The outcome is kept even when the image is missing, so the lookup is not retried and the
    // warning appears once.
    static const std::optional<Color> noise = []() -> std::optional<Color> {
        const QString name = QStringLiteral("NoiseFull.png");
        const QImage image = QVXExtension::applicationImageNamed(name);
        if (image.isNull()) {
            platform::foundation::Log::warning(QStringLiteral("noise image '%1' is not in bundle").arg(name));
            return std::nullopt;
        }
        return Color::pattern(QVariant(image));
    }();
    return noise;
}
