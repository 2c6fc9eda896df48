/*
 * Declares the inputs of a filter that keeps one hue and turns them into the kernel's arguments;
 * the inherited outputImage does the render and asks for those arguments once missing inputs hold
 * their defaults.
 */
#include "library/filters/VXKeepColorFilter.h"

#include "library/filters/HueAndColorStrings.h"

namespace attribute = platform::imaging::attribute;


void VXKeepColorFilter::registerClassOnce()
{
    registerClass<VXKeepColorFilter>(className);
    registerInputKeys(className, {imageKey, colorKey, intensityKey});
}

VXKeepColorFilter::VXKeepColorFilter() : VXSingleImageColorFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(colorKey, {{attribute::Default, QColor::fromRgbF(1, 0, 0, 1)}, {attribute::Type, attribute::TypeColour}});
    declareInput(intensityKey, {{attribute::SliderMinimum, 0.0},
                                {attribute::SliderMaximum, 1.0},
                                {attribute::Default, 0.4},
                                {attribute::Type, attribute::TypeDistance}});
}

QList<platform::imaging::Kernel::Argument> VXKeepColorFilter::kernelArguments() const
{
    // Only the hue of the colour goes on, so its saturation, value and alpha have no effect. The
    // order is fixed: the processor kernel reads the hue at place 0 and the intensity at place 1.
    return {QVXExtension::hsv(colourInput(colorKey))[0], value(intensityKey).toDouble()};
}
