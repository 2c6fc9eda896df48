/*
 * Adds one angle to the hue of each encoded colour and registers that routine with the processor
 * kernels.
 */
#include "library/filters/VXRotateColorFilterRoutines.h"

#include "library/filters/ProcessorColourMaths.h"

using namespace processorcolour;
using namespace platform::imaging::shading;
using platform::imaging::ProcessorKernelCall;

namespace {

void rotateHue(const ProcessorKernelCall &call)
{
    const float angle = call.values[0].x();
    forEachEncodedColour(call, [&](const QVector3D &e, float alpha) {
        QVector3D hsv = hsvOf(e);
        // The wrap keeps the hue within one turn: 0.8 turned by 0.5 gives 1.3, which becomes 0.3.
        hsv.setX(fract(hsv.x() + angle));
        return premultipliedFromEncoded(rgbOf(hsv), alpha);
    });
}

}  // namespace

void addRotateColorFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXRotateColorFilter"), QStringLiteral("rotateHue"), rotateHue);
}
