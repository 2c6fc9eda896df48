/*
 * Converts between colours and their textual names. Reading tries a style kit or an application
 * image before falling back to numbers, and writing produces four numbers in the order that
 * reading expects.
 */
#include "library/resources/ColorNames.h"

#include "library/resources/BundleImageLookup.h"
#include "library/resources/ColorComponents.h"
#include "library/resources/VXColor.h"
#include "library/resources/VXStyleKitRegistry.h"

#include <QImage>

using platform::foundation::Color;

namespace QVXExtension {

Color colorWithName(const QString &name)
{
    const QList<double> components = ColorComponents::numbers(name);
    // A real leading zero also lands here, so "0 0.5 1" is tried as an image name before it is
    // read as RGB.
    if (components.value(0) == 0) {
        const QImage image = applicationImageNamed(name);
        if (!image.isNull())
            return Color::pattern(QVariant(image));
    }
    // A name without an image still becomes a colour by its number of pieces: "Wood" is opaque
    // black, but "Dark Wood" reads as grey 0 with alpha 0.
    return ColorComponents::colorFromComponents(components);
}

Color colorWithName(const QString &name, const std::optional<QString> &styleKit)
{
    if (styleKit) {
        if (const auto color = VXStyleKitRegistry::color(*styleKit, name))
            return *color;
    }
    return VXColor::colorFromDescription(name);
}

QString name(const Color &color)
{
    const Color rgb = color.converted(Color::Space::calibratedRGB);
    if (!rgb.isValid())
        return QStringLiteral("0.000000 0.000000 0.000000 0.000000");
    return QString::asprintf("%f %f %f %f", rgb.red(), rgb.green(), rgb.blue(), rgb.alpha());
}

}  // namespace QVXExtension
