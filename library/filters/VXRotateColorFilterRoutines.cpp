#include "library/filters/VXRotateColorFilterRoutines.h"

#include "library/filters/ProcessorColourMaths.h"

using namespace processorcolour;
using platform::imaging::ProcessorKernelCall;

namespace {

void rotateHue(const ProcessorKernelCall &call)
{
    const float angle = call.values[0].x();
    forEachEncodedColour(call, [&](const Rgb &e, float alpha) {
        Hsv hsv = hsvOf(e);
        hsv[0] = fract(hsv[0] + angle);
        return premultipliedFromEncoded(rgbOf(hsv), alpha);
    });
}

}  // namespace

void addRotateColorFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXRotateColorFilter"), QStringLiteral("rotateHue"), rotateHue);
}
