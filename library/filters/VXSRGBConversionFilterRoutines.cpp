/*
 * Runs the sRGB curve or its inverse over pixels, either in place on a buffer or over a kernel
 * call's rectangle. Both ways end in convertTransferCurve, so they give the same conversion.
 */
#include "library/filters/VXSRGBConversionFilterRoutines.h"

#include "platform/imaging/ProcessorKernel.h"
#include "platform/imaging/SrgbCurve.h"

#include <cstddef>

using platform::imaging::ProcessorKernelCall;

namespace {

// Each row read at the pixels' centres, then converted as a whole.
template <bool towardLinear>
void convertOver(const ProcessorKernelCall &call)
{
    const int width = call.rect.width();
    float *out = call.out;
    // The rectangle's bottom and right are its last row and column, hence the inclusive tests. The
    // output is packed, four floats a pixel, so it moves on by width times 4 a row.
    for (int y = call.rect.top(); y <= call.rect.bottom(); ++y, out += std::ptrdiff_t(width) * 4) {
        float *pixel = out;
        for (int x = call.rect.left(); x <= call.rect.right(); ++x, pixel += 4) {
            // Half a pixel is added because whole coordinates lie on pixel corners.
            const QVector4D c = call.samplers[0].sample(float(x) + 0.5f, float(y) + 0.5f);
            for (int channel = 0; channel < 4; ++channel)
                pixel[channel] = c[channel];
        }
        // Only once the row is filled, since the conversion works in place.
        convertTransferCurve(out, width, towardLinear);
    }
}

}  // namespace

void convertTransferCurve(float *pixels, int count, bool towardLinear)
{
    platform::imaging::SrgbCurve::convertPixels(pixels, count, towardLinear);
}

void addSRGBConversionFilterRoutines()
{
    const QString text = QStringLiteral("VXSRGBConversionFilter");
    platform::imaging::ProcessorKernels::add(text, QStringLiteral("sRGB2RGBAlpha"), convertOver<true>);
    platform::imaging::ProcessorKernels::add(text, QStringLiteral("RGB2sRGBAlpha"), convertOver<false>);
}
