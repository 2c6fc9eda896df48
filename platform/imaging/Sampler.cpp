/*
 * Works out the image a kernel reads and the extent it is told; a null image stays null, with an
 * empty extent.
 */
#include "platform/imaging/Sampler.h"

namespace platform::imaging {

Image Sampler::effectiveImage() const
{
    if (m_image.isNull())
        return m_image;
    Image image = m_options.transform.isIdentity() ? m_image : m_image.transformed(m_options.transform);
    // Clamped after the transform, so the edges that repeat are the transformed image's.
    return m_options.wrap == SamplerOptions::Wrap::Clamp ? image.clampedToExtent() : image;
}

QRectF Sampler::extent() const
{
    if (m_image.isNull())
        return QRectF();
    return m_options.transform.isIdentity() ? m_image.extent() : m_image.transformed(m_options.transform).extent();
}

}  // namespace platform::imaging
