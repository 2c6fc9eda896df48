#include "Tessarine/colour/NSColor+Additions.h"

#include "platform/foundation/Log.h"
#include "platform/imaging/QColorBridge.h"

#include <QColorTransform>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRgbaFloat32>

#include <algorithm>
#include <cmath>

using platform::foundation::Color;
using platform::foundation::Log;
using platform::imaging::colorFromQColor;
using platform::imaging::toQColor;

namespace Tessarine {

namespace {

// The system's grey levels behind its "dark grey" and "light grey" colours.
constexpr double darkGrayLevel = 1.0 / 3;
constexpr double lightGrayLevel = 2.0 / 3;

// Our colours carry no colour space of their own: they are all in the working space.
QColorSpace workingSpace()
{
    return QColorSpace(QColorSpace::SRgb);
}

}  // namespace

const Color &fallbackPickerColor()
{
    static const Color color = Color::calibratedWhite(0.5, 1);
    return color;
}

namespace NSColorExtension {

Color calibratedColor(double red, double green, double blue, double alpha)
{
    auto finiteOrZero = [](double value) { return std::isnan(value) ? 0.0 : value; };
    return Color::calibratedRGB(finiteOrZero(red), finiteOrZero(green), finiteOrZero(blue),
                                std::clamp(finiteOrZero(alpha), 0.0, 1.0));
}

namespace {

Color roundTripThrough(const Color &color, const QColorSpace &colorSpace, bool inGamut)
{
    if (!color.isValid() || color.isPattern() || !colorSpace.isValid()) {
        QString ownSpace = workingSpace().description();
        if (!color.isValid())
            ownSpace = QStringLiteral("none");
        else if (color.isPattern())
            ownSpace = QStringLiteral("pattern");
        Log::warning(QStringLiteral("Color (ColorSpace: ") + ownSpace
                     + QStringLiteral(" could not be converted to ColorSpace: ") + colorSpace.description()
                     + QStringLiteral(" or back!"));
        return color;
    }
    const Color rgb = color.converted(Color::Space::calibratedRGB);
    if (colorSpace == workingSpace())
        return rgb;
    // The float mapping keeps components outside 0 to 1 and the alpha.
    const QRgbaFloat32 inWorking{float(rgb.red()), float(rgb.green()), float(rgb.blue()), float(rgb.alpha())};
    QRgbaFloat32 inTarget = workingSpace().transformationToColorSpace(colorSpace).map(inWorking);
    if (inGamut) {
        inTarget.r = std::clamp(inTarget.r, 0.0f, 1.0f);
        inTarget.g = std::clamp(inTarget.g, 0.0f, 1.0f);
        inTarget.b = std::clamp(inTarget.b, 0.0f, 1.0f);
    }
    const QRgbaFloat32 back = colorSpace.transformationToColorSpace(workingSpace()).map(inTarget);
    return calibratedColor(back.r, back.g, back.b, rgb.alpha());
}

}  // namespace

Color roundTrip(const Color &color, const QColorSpace &colorSpace)
{
    return roundTripThrough(color, colorSpace, false);
}

Color roundTripInGamut(const Color &color, const QColorSpace &colorSpace)
{
    return roundTripThrough(color, colorSpace, true);
}

Color blended(const Color &color, double fraction, const Color &other)
{
    if (!color.isValid() || color.isPattern() || !other.isValid() || other.isPattern())
        return {};
    const Color from = color.converted(Color::Space::calibratedRGB);
    const Color to = other.converted(Color::Space::calibratedRGB);
    auto mix = [fraction](double a, double b) { return (1 - fraction) * a + fraction * b; };
    return calibratedColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                           mix(from.alpha(), to.alpha()));
}

const Color &checkerboardPattern()
{
    static const Color pattern = [] {
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(toQColor(Color::calibratedWhite(darkGrayLevel, 1)));
        QPainter painter(&image);
        const QColor light = toQColor(Color::calibratedWhite(lightGrayLevel, 1));
        // The lower-left and upper-right quarters, in the image's top-down rows.
        painter.fillRect(QRect(0, 5, 5, 5), light);
        painter.fillRect(QRect(5, 0, 5, 5), light);
        painter.end();
        return Color::pattern(QVariant(image));
    }();
    return pattern;
}

const Color &defaultAccent()
{
    static const Color color = colorFromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
    return color;
}

const Color &defaultSeparator()
{
    // A faint line in the text colour, as the system draws its separators in light and dark mode.
    static const Color color =
        colorFromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText)).withAlpha(0.1);
    return color;
}

CodingError::CodingError(Case errorCase)
    : std::runtime_error("the colour has no red, green, blue and alpha components"), m_case(errorCase)
{
}

QList<double> encode(const Color &color)
{
    if (!color.isRGB())
        throw CodingError(CodingError::Case::cannotGetComponents);
    return {color.red(), color.green(), color.blue(), color.alpha()};
}

}  // namespace NSColorExtension
}  // namespace Tessarine
