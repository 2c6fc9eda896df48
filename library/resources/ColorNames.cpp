#include "library/foundation/NSColor+QVXExtension.h"

#include "library/foundation/ColorComponents.h"
#include "library/foundation/NSBundle+ImageLookup.h"
#include "library/foundation/VXColor.h"
#include "library/foundation/VXStyleKitRegistry.h"

#include <QImage>

using platform::foundation::Color;

namespace QVXExtension {

Color colorWithName(const QString &name)
{
    const QList<double> components = ColorComponents::numbers(name);
    if (components.value(0) == 0) {
        const QImage image = applicationImageNamed(name);
        if (!image.isNull())
            return Color::pattern(QVariant(image));
    }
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
