/*
 * Converts between device RGB and hue triples, and between colours and their stored text. Both
 * forward conversions share one analysis of the largest and smallest component, and both backward
 * ones build opaque colours, so a colour's alpha does not survive a trip through a triple.
 */
#include "library/filters/HueAndColorStrings.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using platform::foundation::Color;

namespace QVXExtension {

namespace {

struct Analysis {
    double r, g, b, maximum, minimum;
    double hue;
};

Analysis analyse(const Color &color)
{
    Analysis a{color.red(), color.green(), color.blue(), 0, 0, 0};
    a.maximum = std::max({a.r, a.g, a.b});
    a.minimum = std::min({a.r, a.g, a.b});
    const double d = a.maximum - a.minimum;
    // A grey has no hue and would divide by zero below, so its hue stays 0.
    if (d == 0)
        return a;
    double h;
    if (a.r == a.maximum)
        h = (a.g - a.b) / d;
    else if (a.g == a.maximum)
        h = 2 + (a.b - a.r) / d;
    else
        h = 4 + (a.r - a.g) / d;
    // Adding a full turn before fmod lifts the negative values of the red branch: (1, 0, 0.5)
    // gives h = -0.5, and -0.5 / 6 + 1 = 0.917.
    a.hue = std::fmod(h / 6 + 1, 1.0);
    return a;
}

Color opaque(double r, double g, double b)
{
    return Color::deviceRGB(r, g, b, 1);
}

}  // namespace

ColorTriple hsv(const Color &color)
{
    const Analysis a = analyse(color);
    // Black would otherwise divide by a maximum of 0.
    if (a.maximum + a.minimum == 0)
        return {0, 0, a.maximum};
    return {a.hue, (a.maximum - a.minimum) / a.maximum, a.maximum};
}

ColorTriple hsl(const Color &color)
{
    const Analysis a = analyse(color);
    const double sum = a.maximum + a.minimum;
    const double saturation = sum == 0 ? 0 : (a.maximum - a.minimum) / sum;
    return {a.hue, saturation, sum / 2};
}

Color colorForHSV(const ColorTriple &triple)
{
    const auto [h, s, v] = triple;
    if (s == 0)
        return opaque(v, v, v);
    // The whole part picks one of six sectors, the fraction the place within it: hue 0.25 gives
    // 1.5, so (0.25, 1, 1) takes case 1 and becomes (0.5, 1, 0).
    const double sector = h * 360 / 60;
    const int i = int(std::floor(sector));
    const float f = float(sector - i);
    const float p = float(v * (1 - s));
    const float q = float(v * (1 - s * f));
    const float t = float(v * (1 - s * (1 - f)));
    switch (i) {
    case 0:
    // Hue 1 lands here with f = 0 and so equals hue 0.
    case 6: return opaque(v, t, p);
    case 1: return opaque(q, v, p);
    case 2: return opaque(p, v, t);
    case 3: return opaque(p, q, v);
    case 4: return opaque(t, p, v);
    default: return opaque(v, p, q);
    }
}

Color colorForHSL(const ColorTriple &triple)
{
    const auto [h, s, l] = triple;
    const float q = float(l < 0.5 ? l * (1 + s) : l + s - l * s);
    const float p = float(2 * l - q);
    const auto component = [p, q](double argument) {
        // The shifts of a third can leave 0 to 1 by less than a turn, so one wrap is enough.
        float x = float(argument);
        if (x < 0)
            x += 1;
        if (x > 1)
            x -= 1;
        if (6 * x < 1)
            return p + (q - p) * 6 * x;
        if (2 * x < 1)
            return q;
        if (3 * x < 2)
            return p + (q - p) * (2.0f / 3.0f - x) * 6;
        return p;
    };
    return opaque(component(h + 1.0 / 3.0), component(h), component(h - 1.0 / 3.0));
}

QString stringRepresentation(const Color &color)
{
    const Color rgb = color.converted(Color::Space::deviceRGB);
    QStringList parts;
    // Four digits lose precision: 1/3 is written as 0.3333.
    for (const double component : {rgb.red(), rgb.green(), rgb.blue(), rgb.alpha()})
        parts.append(QString::number(component, 'g', 4));
    return parts.join(QLatin1Char(' '));
}

std::optional<Color> colorWithString(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    double components[4] = {0, 0, 0, 1};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        components[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(components[i]))
            return std::nullopt;
    }
    return Color::deviceRGB(components[0], components[1], components[2], components[3]);
}

}  // namespace QVXExtension
