/*
 * Declares the tint's inputs and supplies its colour to the kernel; the base class is left to do
 * the rest.
 */
#include "library/filters/VXColorMultiplyFilter.h"

namespace attribute = platform::imaging::attribute;


void VXColorMultiplyFilter::registerClassOnce()
{
    registerClass<VXColorMultiplyFilter>(className);
    registerInputKeys(className, {imageKey, colorKey});
}

VXColorMultiplyFilter::VXColorMultiplyFilter() : VXSingleImageColorFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(colorKey, {{attribute::Default, QColor::fromRgbF(0.55f, 0.7f, 1.0f, 1.0f)}, {attribute::Type, attribute::TypeColour}});
}

QList<platform::imaging::Kernel::Argument> VXColorMultiplyFilter::kernelArguments() const
{
    // This single argument is what multiplyByColour() reads as its first value, so the two must
    // stay in step.
    return {colourValue(colorKey)};
}
