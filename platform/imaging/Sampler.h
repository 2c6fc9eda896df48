#pragma once

#include "platform/imaging/Image.h"

#include <QTransform>

namespace platform::imaging {

// How a kernel reads one image argument.
struct SamplerOptions {
    enum class Wrap { Transparent, Clamp };   // outside the extent: transparent, or the nearest edge pixel
    enum class Filter { Linear, Nearest };
    Wrap wrap = Wrap::Transparent;
    Filter filter = Filter::Linear;
    QTransform transform;                     // applied to the image before it is read
};

// An image as a kernel reads it.
class Sampler {
public:
    Sampler() = default;
    explicit Sampler(const Image &image, const SamplerOptions &options = {})
        : m_image(image), m_options(options) {}

    const Image &image() const { return m_image; }
    const SamplerOptions &options() const { return m_options; }
    // The image the kernel sees: transformed, then clamped when asked.
    Image effectiveImage() const;
    // The extent samplerExtent() reports: the transformed image's, before any clamping.
    QRectF extent() const;

private:
    Image m_image;
    SamplerOptions m_options;
};

}  // namespace platform::imaging
