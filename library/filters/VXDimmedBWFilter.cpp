/*
 * Turns a picture into dimmed grey by two routes that must agree: kernelArguments hands
 * inputBrightness to the kernel, while processorWork returns a loop that does the same sum on a
 * buffer of four floats per pixel.
 */
#include "library/filters/VXDimmedBWFilter.h"

#include <algorithm>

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
        // Never deleted, so no destructor runs at program exit.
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

platform::imaging::PixelChanges::Work VXDimmedBWFilter::processorWork() const
{
    // Read now and captured by value, so the returned work never touches the filter.
    const auto brightness = float(value(brightnessKey).toDouble());
    return [brightness](float *pixels, int count) {
        for (float *c = pixels; c < pixels + std::ptrdiff_t(count) * 4; c += 4) {
            // The luminance of the straight colour, premultiplied again: that of the premultiplied.
            const float luminance = c[3] > 0 ? (0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]) * brightness : 0.0f;
            // Premultiplied (0.4, 0.2, 0, 0.5) at brightness 0.6 gives 0.228 * 0.6 = 0.137 in all
            // three channels.
            c[0] = c[1] = c[2] = luminance;
            c[3] = std::max(c[3], 0.0f);
        }
    };
}
