/*
 * Wraps a colour change so that it can be made either by the device's pass or in place on floats.
 * The factory picks between the plain device output and a node carrying both forms. A reader can
 * fold a chain of such nodes into one list of changes and fetch only the image at the bottom,
 * while evaluating a single node applies its own change over input pixels already made.
 */
#include "platform/imaging/ProcessorPixelNode.h"

#include "platform/imaging/Extent.h"
#include "platform/imaging/ProcessorEvaluation.h"
#include "platform/imaging/ProcessorPath.h"
#include "platform/imaging/Renderer.h"

namespace platform::imaging {

Image ProcessorPixelNode::of(const Image &input, OnDevice onDevice, PixelChanges::Work work, const std::optional<QRectF> &domain)
{
    // Needed on the processor path too: it gives the node its extent, and a null output is handed
    // back unchanged.
    Image drawn = onDevice(input);
    if (drawn.isNull() || !ProcessorPath::inUse())
        return drawn;
    const QRectF extent = drawn.extent();
    drawn = Image();
    return Image(std::make_shared<ProcessorPixelNode>(input, extent, std::move(onDevice), std::move(work), domain));
}

ProcessorPixelNode::ProcessorPixelNode(const Image &input, const QRectF &extent, OnDevice onDevice, PixelChanges::Work work,
                                       const std::optional<QRectF> &domain)
    : ImageNode(extent), m_input(input), m_onDevice(std::move(onDevice)), m_work(std::move(work)), m_domain(domain)
{
}

PixelChanges ProcessorPixelNode::changesOf(const Image &image, Image *input)
{
    const auto *node = dynamic_cast<const ProcessorPixelNode *>(image.node().get());
    if (!node) {
        *input = image;
        return {};
    }
    // The input's changes go in first, so for A over B over a photo the list runs B, A and the
    // input is the photo.
    PixelChanges changes = changesOf(node->m_input, input);
    changes.add(node->m_work, node->extent(), node->m_domain.value_or(extent::infinite()));
    return changes;
}

Source ProcessorPixelNode::render(Renderer &renderer, const QRect &region) const
{
    return renderer.render(m_onDevice(m_input).node(), region);
}

bool ProcessorPixelNode::evaluable(ProcessorEvaluation &evaluation) const
{
    return evaluation.evaluable(*m_input.node());
}

bool ProcessorPixelNode::evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const
{
    const std::optional<ProcessorEvaluation::Pixels> input = evaluation.pixels(m_input.node(), region);
    if (!input)
        return false;
    input->copyInto(region, out);
    PixelChanges changes;
    changes.add(m_work, extent(), m_domain.value_or(extent::infinite()));
    changes.apply(out, region);
    return true;
}

}  // namespace platform::imaging
