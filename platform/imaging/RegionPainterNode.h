#pragma once

#include "platform/imaging/ImageNode.h"
#include "platform/imaging/RegionPainter.h"

#include <memory>

namespace platform::imaging {

// The step of a recipe whose pixels a region painter draws: each region asked of it becomes a
// texture of that region's size that the painter draws into. A region the painter fails to
// draw yields no texture, which fails the render that asked for it. Where the painter draws on
// the processor too, so does a processor evaluation of the step.
class RegionPainterNode final : public ImageNode {
public:
    RegionPainterNode(const QRectF &extent, std::shared_ptr<RegionPainter> painter)
        : ImageNode(extent), m_painter(std::move(painter)) {}

    Source render(Renderer &renderer, const QRect &region) const override;
    bool evaluable(ProcessorEvaluation &) const override { return m_painter && m_painter->paintsOnProcessor(); }
    bool writesEveryValue() const override { return true; }
    bool evaluate(ProcessorEvaluation &, const QRect &region, float *out) const override
    {
        return m_painter->paintOnProcessor(region, out);
    }

private:
    std::shared_ptr<RegionPainter> m_painter;
};

}  // namespace platform::imaging
