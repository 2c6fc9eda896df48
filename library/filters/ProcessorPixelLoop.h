#pragma once

#include "platform/imaging/ProcessorKernel.h"

#include <QVector4D>

// Runs a processor routine's colour at every pixel of the call's rectangle, at the pixel's centre
// as the device's pass does (destCoord()), writing the rows from the lowest.
template <typename ColourAt>
void forEachPixelCentre(const platform::imaging::ProcessorKernelCall &call, ColourAt colourAt)
{
    float *out = call.out;
    for (int y = call.rect.top(); y <= call.rect.bottom(); ++y) {
        const float centreY = float(y) + 0.5f;
        for (int x = call.rect.left(); x <= call.rect.right(); ++x, out += 4) {
            const QVector4D colour = colourAt(float(x) + 0.5f, centreY);
            out[0] = colour.x();
            out[1] = colour.y();
            out[2] = colour.z();
            out[3] = colour.w();
        }
    }
}
