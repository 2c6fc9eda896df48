#include "Tessarine/colour/NSColor+Additions.h"

#include "platform/foundation/Log.h"

#include <QColorTransform>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRgbaFloat32>

#include <algorithm>
#include <cmath>

using platform::foundation::Log;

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

const QColor &fallbackPickerColor()
{
    static const QColor color = NSColorExtension::calibratedColor(0.5, 0.5, 0.5, 1);
    return color;
}

namespace NSColorExtension {

QColor calibratedColor(double red, double green, double blue, double alpha)
{
    auto finiteOrZero = [](double value) { return std::isnan(value) ? 0.0 : value; };
    // Setting each component of an extended colour keeps its float precision and its range;
    // the RGB constructors would round in-range components to 16 bits.
    QColor color = QColor(Qt::black).toExtendedRgb();
    color.setRedF(float(finiteOrZero(red)));
    color.setGreenF(float(finiteOrZero(green)));
    color.setBlueF(float(finiteOrZero(blue)));
    color.setAlphaF(float(std::clamp(finiteOrZero(alpha), 0.0, 1.0)));
    return color;
}

QColor roundTrip(const QColor &color, const QColorSpace &colorSpace)
{
    if (!color.isValid() || !colorSpace.isValid()) {
        const QString ownSpace = color.isValid() ? workingSpace().description() : QStringLiteral("none");
        Log::warning(QStringLiteral("Color (ColorSpace: ") + ownSpace
                     + QStringLiteral(" could not be converted to ColorSpace: ") + colorSpace.description()
                     + QStringLiteral(" or back!"));
        return color;
    }
    const QColor rgb = color.toExtendedRgb();
    // The float mapping keeps components outside 0 to 1 and the alpha.
    const QRgbaFloat32 inWorking{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
    const QRgbaFloat32 inTarget = workingSpace().transformationToColorSpace(colorSpace).map(inWorking);
    const QRgbaFloat32 back = colorSpace.transformationToColorSpace(workingSpace()).map(inTarget);
    return calibratedColor(back.r, back.g, back.b, rgb.alphaF());
}

const QBrush &checkerboardPattern()
{
    static const QBrush brush = [] {
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(calibratedColor(darkGrayLevel, darkGrayLevel, darkGrayLevel, 1));
        QPainter painter(&image);
        const QColor light = calibratedColor(lightGrayLevel, lightGrayLevel, lightGrayLevel, 1);
        // The lower-left and upper-right quarters, in the image's top-down rows.
        painter.fillRect(QRect(0, 5, 5, 5), light);
        painter.fillRect(QRect(5, 0, 5, 5), light);
        painter.end();
        return QBrush(image);
    }();
    return brush;
}

const QColor &defaultAccent()
{
    static const QColor color = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    return color;
}

const QColor &defaultSeparator()
{
    // A faint line in the text colour, as the system draws its separators in light and dark mode.
    static const QColor color = [] {
        QColor text = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText).toExtendedRgb();
        text.setAlphaF(0.1f);
        return text;
    }();
    return color;
}

CodingError::CodingError(Case errorCase)
    : std::runtime_error("the colour has no red, green, blue and alpha components"), m_case(errorCase)
{
}

QList<double> encode(const QColor &color)
{
    if (!color.isValid() || color.spec() == QColor::Cmyk)
        throw CodingError(CodingError::Case::cannotGetComponents);
    const QColor rgb = color.toExtendedRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

}  // namespace NSColorExtension
}  // namespace Tessarine
