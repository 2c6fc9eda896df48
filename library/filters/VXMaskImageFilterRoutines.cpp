/*
 * Scales a paint colour or a picture, pixel by pixel, by how much a mask lets through. The amount
 * comes from the mask's brightness or its alpha, optionally inverted; both choices are template
 * arguments, so each registered name stands for one fixed combination.
 */
#include "library/filters/VXMaskImageFilterRoutines.h"

#include "platform/imaging/ProcessorShading.h"

#include <algorithm>

using platform::imaging::ProcessorKernelCall;
using platform::imaging::ProcessorKernels;
using namespace platform::imaging::shading;

namespace {

// A mask without alpha lets through its encoded brightness, so that mid-grey lets half through.
float brightness(const QVector4D &premultiplied)
{
    const float alpha = premultiplied.w();
    // Without coverage there is no colour to recover, and the division below would be by 0; the
    // negated test also turns away a NaN alpha.
    if (!(alpha > 0.0f))
        return 0.0f;
    const float luminance = QVector3D::dotProduct(premultiplied.toVector3D() / alpha, luminanceWeights);
    // Multiplied by alpha again, so a white mask point of alpha 0.5 lets half through.
    return std::clamp(encodedFromLinear(luminance), 0.0f, 1.0f) * alpha;
}

float alphaOf(const QVector4D &premultiplied)
{
    return premultiplied.w();
}

// How much of the mask's point lets through: its coverage, or what the coverage leaves.
template <float (*coverage)(const QVector4D &), bool inverted>
float passing(const QVector4D &mask)
{
    // A fully transparent mask point has coverage 0 by either measure, so the inverted forms let
    // everything through there.
    return inverted ? 1.0f - coverage(mask) : coverage(mask);
}

template <bool inverted>
void maskColour(const ProcessorKernelCall &call)
{
    const QVector4D paint = call.values[0];
    const platform::imaging::ProcessorSampler &mask = call.samplers[0];
    // All four components are scaled alike. The paint is used as it comes, neither linearised nor
    // premultiplied here.
    forEachPixel(call, [&](const QVector2D &p) { return paint * passing<brightness, inverted>(sample(mask, p)); });
}

template <float (*coverage)(const QVector4D &), bool inverted>
void maskPicture(const ProcessorKernelCall &call)
{
    // The mask is the first sampler and the picture the second; swapped, the picture would cut the
    // mask.
    const platform::imaging::ProcessorSampler &mask = call.samplers[0];
    const platform::imaging::ProcessorSampler &picture = call.samplers[1];
    forEachPixel(call, [&](const QVector2D &p) {
        return sample(picture, p) * passing<coverage, inverted>(sample(mask, p));
    });
}

}  // namespace

void addMaskImageFilterRoutines()
{
    const QString text = QStringLiteral("VXMaskImageFilter");
    ProcessorKernels::add(text, QStringLiteral("maskColor"), maskColour<false>);
    ProcessorKernels::add(text, QStringLiteral("maskColorInverted"), maskColour<true>);
    // The plain image names measure brightness; only the names with Alpha read the mask's alpha.
    ProcessorKernels::add(text, QStringLiteral("maskImage"), maskPicture<brightness, false>);
    ProcessorKernels::add(text, QStringLiteral("maskImageInverted"), maskPicture<brightness, true>);
    ProcessorKernels::add(text, QStringLiteral("maskImageAlpha"), maskPicture<alphaOf, false>);
    ProcessorKernels::add(text, QStringLiteral("maskImageAlphaInverted"), maskPicture<alphaOf, true>);
}
