/*
 * Declares the image and angle inputs of a hue rotation and hands the angle to the kernel; the
 * inherited outputImage does the render.
 */
#include "library/filters/VXRotateColorFilter.h"

namespace attribute = platform::imaging::attribute;

namespace {
const QString hueAngleKey = QStringLiteral("inputAngle");
}

void VXRotateColorFilter::registerClassOnce()
{
    registerClass<VXRotateColorFilter>(className);
    registerInputKeys(className, {imageKey, hueAngleKey});
}

VXRotateColorFilter::VXRotateColorFilter() : VXSingleImageColorFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(hueAngleKey, {{attribute::SliderMinimum, 0.0},
                            {attribute::SliderMaximum, 1.0},
                            {attribute::Default, 0.5},
                            {attribute::Type, attribute::TypeDistance}});
}

QList<platform::imaging::Kernel::Argument> VXRotateColorFilter::kernelArguments() const
{
    // Passed on unwrapped, since the processor kernel takes the fraction after adding: the
    // slider's 0 and 1 both leave hues where they were.
    return {value(hueAngleKey).toDouble()};
}
