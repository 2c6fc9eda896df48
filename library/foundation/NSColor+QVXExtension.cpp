#include "library/foundation/NSColor+QVXExtension.h"

#include "library/foundation/ColorComponents.h"
#include "library/foundation/NSBundle+ImageLookup.h"
#include "library/foundation/VXColor.h"
#include "library/foundation/VXStyleKitRegistry.h"

namespace QVXExtension {

QBrush colorWithName(const QString &name)
{
    const QList<double> components = ColorComponents::numbers(name);
    if (components.value(0) == 0) {
        const QImage image = applicationImageNamed(name);
        if (!image.isNull())
            return QBrush(image);
    }
    return ColorComponents::colorFromComponents(components);
}

QBrush colorWithName(const QString &name, const std::optional<QString> &styleKit)
{
    if (styleKit) {
        if (const auto color = VXStyleKitRegistry::color(*styleKit, name))
            return *color;
    }
    return VXColor::colorFromDescription(name);
}

QString name(const QBrush &color)
{
    const QColor solid = color.style() == Qt::SolidPattern ? color.color() : QColor();
    if (!solid.isValid())
        return QStringLiteral("0.000000 0.000000 0.000000 0.000000");
    const QColor rgb = solid.toExtendedRgb();
    return QString::asprintf("%f %f %f %f", double(rgb.redF()), double(rgb.greenF()), double(rgb.blueF()),
                             double(rgb.alphaF()));
}

}  // namespace QVXExtension
