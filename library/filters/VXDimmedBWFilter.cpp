#include "library/filters/VXDimmedBWFilter.h"

namespace attribute = platform::imaging::attribute;

namespace {
const QString brightnessKey = QStringLiteral("inputBrightness");
}

void VXDimmedBWFilter::registerClassOnce()
{
    registerClass<VXDimmedBWFilter>(className);
    registerInputKeys(className, {imageKey, brightnessKey});
}

VXDimmedBWFilter::VXDimmedBWFilter() : VXSingleImageColorFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(brightnessKey, {{attribute::SliderMinimum, 0.0}, {attribute::SliderMaximum, 1.0}, {attribute::Default, 0.6}});
}

VXDimmedBWFilter &VXDimmedBWFilter::sharedDimmedBWFilter()
{
    static VXDimmedBWFilter *const shared = [] {
        auto *made = new VXDimmedBWFilter;
        made->setDefaults();
        return made;
    }();
    return *shared;
}

QList<platform::imaging::Kernel::Argument> VXDimmedBWFilter::kernelArguments() const
{
    return {value(brightnessKey).toDouble()};
}
