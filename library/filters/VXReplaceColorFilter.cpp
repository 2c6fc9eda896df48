/*
 * Declares the inputs of a filter that moves one hue to another and boils its two colours down to
 * hues, a target alpha and scaling factors. The kernel thus gets ready factors and need not
 * convert the two colours for each pixel.
 */
#include "library/filters/VXReplaceColorFilter.h"

#include "library/filters/HueAndColorStrings.h"

#include <QVector2D>

#include <algorithm>

namespace attribute = platform::imaging::attribute;

namespace {
const QString targetKey = QStringLiteral("inputTargetColor");
}  // namespace

void VXReplaceColorFilter::registerClassOnce()
{
    registerClass<VXReplaceColorFilter>(className);
    registerInputKeys(className, {imageKey, colorKey, targetKey, intensityKey});
}

VXReplaceColorFilter::VXReplaceColorFilter() : VXSingleImageColorFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(colorKey, {{attribute::Default, QColor::fromRgbF(1, 0, 0, 1)}, {attribute::Type, attribute::TypeColour}});
    declareInput(targetKey, {{attribute::Default, QColor::fromRgbF(0, 1, 0, 1)}, {attribute::Type, attribute::TypeColour}});
    declareInput(intensityKey, {{attribute::SliderMinimum, 0.0},
                                {attribute::SliderMaximum, 1.0},
                                {attribute::Default, 0.4},
                                {attribute::Type, attribute::TypeDistance}});
}

QVector2D VXReplaceColorFilter::ratios(const platform::foundation::Color &source, const platform::foundation::Color &target)
{
    const auto from = QVXExtension::hsv(source);
    const auto to = QVXExtension::hsv(target);
    // A grey or black source divides by a small number rather than by 0.
    return QVector2D(float(to[1] / std::max(from[1], 0.01)), float(to[2] / std::max(from[2], 0.01)));
}

QList<platform::imaging::Kernel::Argument> VXReplaceColorFilter::kernelArguments() const
{
    const platform::foundation::Color source = colourInput(colorKey);
    const platform::foundation::Color target = colourInput(targetKey);
    // The processor kernel reads these by place, 0 to 4, with both ratios as one vector at place
    // 3. The source's alpha is not passed, so it changes nothing.
    return {QVXExtension::hsv(source)[0], QVXExtension::hsv(target)[0], target.alpha(), ratios(source, target),
            value(intensityKey).toDouble()};
}
