#include "platform/imaging/ProcessorBlurNode.h"

#include "platform/imaging/Extent.h"
#include "platform/imaging/LargeBitmap.h"
#include "platform/imaging/LargeMemory.h"
#include "platform/imaging/ProcessorEvaluation.h"
#include "platform/imaging/ProcessorHalving.h"
#include "platform/imaging/ProcessorPicture.h"
#include "platform/imaging/ProcessorPixelNode.h"
#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/Renderer.h"
#include "platform/imaging/RowBands.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::imaging {

namespace {

// The values blur() keeps between its two passes: the region's columns of every row read.
size_t acrossValues(const QRect &from, const QRect &region)
{
    return size_t(region.width()) * 4 * size_t(from.height());
}

}  // namespace

ProcessorBlurNode::ProcessorBlurNode(const Image &input, double sigma, DevicePasses onDevice, const Halving &halving)
    : ImageNode(extent::outset(input.extent(), std::ceil(3 * sigma), std::ceil(3 * sigma))), m_input(input),
      m_taps(SymmetricTaps::gaussian(sigma)), m_onDevice(std::move(onDevice))
{
    // A blur at the picture's own size would be made whole at that size: left to render().
    if (halving.factor < 2)
        return;
    const std::optional<ProcessorScene> picture = ProcessorScene::of(*halving.picture.node());
    // The device halves the drawn pixels of a composite, not each of its layers.
    if (!picture || picture->layers().size() != 1 || picture->blending() != ProcessorScene::Blending::LinearLight)
        return;
    auto halved = std::make_shared<const ProcessorHalving>(*picture, halving.factor);
    if (halved->isDrawable())
        m_halving = std::move(halved);
}

void ProcessorBlurNode::blur(const SymmetricTaps &taps, const float *pixels, const QRect &from, const QRect &region,
                             float *made, float *across)
{
    // Rows first, all of the rows read, only the region's columns written; then columns.
    const int reach = taps.reach();
    const std::ptrdiff_t fromRow = std::ptrdiff_t(from.width()) * 4, madeRow = std::ptrdiff_t(region.width()) * 4;
    RowBands::run(from.height(), [&](int first, int end) {
        for (int row = first; row < end; ++row)
            taps.apply(pixels + row * fromRow + reach * 4, across + row * madeRow, madeRow, 4);
    });
    RowBands::run(region.height(), [&](int first, int end) {
        for (int row = first; row < end; ++row)
            taps.apply(across + (row + reach) * madeRow, made + row * madeRow, madeRow, madeRow);
    });
}

Source ProcessorBlurNode::render(Renderer &renderer, const QRect &region) const
{
    const int reach = m_taps.reach();
    const QRect from = region.adjusted(-reach, -reach, reach, reach);
    // Changes of colour under the blur are made to the pixels it reads, rather than in passes.
    Image read;
    const PixelChanges changes = ProcessorPixelNode::changesOf(m_input, &read);
    const Source input = renderer.render(read.node(), from);
    if (input.encoded && changes.isEmpty())
        return renderer.render(m_onDevice(m_input).node(), region);
    return renderer.processed(input, from, region, [&](float *pixels, float *made, std::vector<float> &scratch) {
        if (!changes.isEmpty())
            changes.apply(pixels, from);
        scratch.resize(std::max(scratch.size(), acrossValues(from, region)));
        blur(m_taps, pixels, from, region, made, scratch.data());
    });
}

bool ProcessorBlurNode::evaluable(ProcessorEvaluation &evaluation) const
{
    // The device's pass reads 8-bit texels one by one, decoded, as the processor reads them, so
    // every picture the processor draws is blurred there too.
    Image read;
    ProcessorPixelNode::changesOf(m_input, &read);
    return evaluation.evaluable(*read.node());
}

bool ProcessorBlurNode::evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const
{
    const int reach = m_taps.reach();
    const QRect from = region.adjusted(-reach, -reach, reach, reach);
    Image read;
    const PixelChanges changes = ProcessorPixelNode::changesOf(m_input, &read);
    const std::optional<ProcessorEvaluation::Pixels> input = evaluation.pixelsOver(read.node(), from);
    if (!input)
        return false;
    // The changes are made in place where the pixels are this blur's alone, and otherwise to a
    // copy: they may be another node's too.
    const float *pixels = input->values->data();
    std::vector<float> copy;
    if (!changes.isEmpty()) {
        float *changed = input->heldAlone();
        if (!changed) {
            copy.resize(input->values->size());
            input->copyInto(from, copy.data());
            changed = copy.data();
        }
        changes.apply(changed, from);
        pixels = changed;
    }
    std::vector<float> across(acrossValues(from, region));
    blur(m_taps, pixels, from, region, out, across.data());
    return true;
}

bool ProcessorBlurNode::addLayers(ProcessorScene &scene) const
{
    if (!m_halving)
        return false;
    // The made picture's space is working space upside down: its pixel (x, y) is working space's
    // pixel (x, -y - 1). Beyond the taps' reach from the input, every pixel is transparent.
    const int reach = m_taps.reach();
    const QRectF inputExtent = m_input.extent();
    std::optional<QRect> area;
    ProcessorScene::Layer layer;
    layer.toPicture = QTransform::fromScale(1, -1);
    layer.bounds = extent::infinite();
    if (!extent::isInfinite(inputExtent)) {
        const QRect pixels = extent::integral(inputExtent).adjusted(-reach, -reach, reach, reach);
        area = layer.toPicture.mapRect(pixels);
        layer.bounds = extent::outset(QRectF(pixels), 1, 1);
    }
    layer.made = std::make_shared<ProcessorPicture>(area, [taps = m_taps, halving = m_halving, reach](const QRect &pixels) {
        const QRect region = QTransform::fromScale(1, -1).mapRect(pixels);
        const QRect from = region.adjusted(-reach, -reach, reach, reach);
        // Written before it is read, and in one piece, so that it is first touched in as few
        // page faults as can be.
        const size_t inputValues = size_t(from.width()) * size_t(from.height()) * 4;
        LargeMemory memory((inputValues + acrossValues(from, region)) * sizeof(float));
        auto *input = static_cast<float *>(memory.data());
        QImage made = largeBitmap(region.size(), QImage::Format_RGBA32FPx4_Premultiplied);
        if (!input || made.isNull() || !halving->renderInto(from, input))
            return QImage();
        blur(taps, input, from, region, reinterpret_cast<float *>(made.bits()), input + inputValues);
        return made;
    });
    scene.add(std::move(layer));
    return true;
}

}  // namespace platform::imaging
