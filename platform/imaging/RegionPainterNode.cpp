#include "platform/imaging/RegionPainterNode.h"

#include "platform/gpu/Device.h"
#include "platform/imaging/Renderer.h"

namespace platform::imaging {

Source RegionPainterNode::render(Renderer &renderer, const QRect &region) const
{
    if (!m_painter || region.isEmpty())
        return {};
    auto texture = gpu::Device::shared()->texturePool().acquire(region.width(), region.height(), GL_RGBA16F);
    // A render being sized only takes the texture.
    if (!renderer.planning() && !m_painter->paint(renderer, region, texture->id))
        return {};
    Source source;
    source.texture = std::move(texture);
    source.toTexel = QTransform::fromTranslate(-region.x(), -region.y());
    source.clip = QRectF(0, 0, region.width(), region.height());
    return source;
}

}  // namespace platform::imaging
