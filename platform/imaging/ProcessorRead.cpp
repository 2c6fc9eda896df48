/*
 * Folds a chain of steps into a single map, edge rule and crop, so that the pixels beneath are
 * sampled once. The walk goes down from the node asked, narrowing the region at each step, and
 * stops at a picture or at the first node it cannot fold in, which becomes the source. The caller
 * then gets that source's pixels over its region and asks for a sampler that replays the folded
 * steps.
 */
#include "platform/imaging/ProcessorRead.h"

#include "platform/imaging/Extent.h"
#include "platform/imaging/ImageNode.h"

#include <cmath>

namespace platform::imaging {

namespace {

// Whether the map only moves and scales the axes, which a clamped or repeated texture's read
// goes through without a copy (see Source::isAxisAligned()).
bool alongTheAxes(const QTransform &map)
{
    return map.type() <= QTransform::TxScale && map.m11() != 0 && map.m22() != 0;
}

}  // namespace

ProcessorRead ProcessorRead::of(const std::shared_ptr<const ImageNode> &node, const QRect &region)
{
    ProcessorRead read = ofStep(*node, region);
    // Nothing was folded in, so the node is its own source; an infinite extent leaves the region
    // as asked.
    if (!read.m_source && read.m_picture.isNull()) {
        read.m_source = node;
        const QRectF extent = node->extent();
        read.m_region = extent::isInfinite(extent) ? region : region.intersected(extent::integral(extent));
    }
    return read;
}

ProcessorRead ProcessorRead::ofStep(const ImageNode &node, const QRect &asked)
{
    using Edges = ProcessorSampler::Edges;
    ProcessorRead read;
    const ImageNode *current = &node;
    std::shared_ptr<const ImageNode> held;
    QRect region = asked;
    for (;;) {
        const QRectF extent = current->extent();
        if (!extent::isInfinite(extent))
            region = region.intersected(extent::integral(extent));
        ProcessorReadStep step;
        if (!current->readsThrough(region, step))
            break;
        const bool wraps = step.edges != Edges::Transparent;
        // Beneath a clamp or a repetition the device reads through maps along the axes only: a
        // turn, a crop, or another clamp or repetition, it copies first; and a crop beneath a turn.
        if (read.m_edges != Edges::Transparent && (wraps || step.crop || !alongTheAxes(step.toInput)))
            break;
        // The crop is kept as an upright rectangle in the asked node's space; carried back through
        // a turn it would grow to its bounding box.
        if (step.crop && read.m_map.type() > QTransform::TxScale)
            break;
        if (step.crop) {
            // The map so far leads from the asked node down to this step, so its inverse brings
            // the crop back: where x = 10 reads 20, a crop from 0 to 100 becomes 0 to 50.
            const QRectF crop = read.m_map.inverted().mapRect(*step.crop);
            read.m_crop = read.m_crop ? read.m_crop->intersected(crop) : crop;
        }
        // QTransform products apply the left factor first, so each deeper step multiplies on the
        // right.
        read.m_map = read.m_map * step.toInput;
        read.m_mapped = true;
        // Must precede the assignment below, whose rectangle is already in the input's space and
        // would otherwise be mapped twice.
        if (read.m_edges != Edges::Transparent)
            read.m_within = step.toInput.mapRect(read.m_within);
        if (wraps) {
            read.m_edges = step.edges;
            read.m_within = step.input->extent();
        }
        if (!step.picture.isNull()) {
            read.m_picture = step.picture;
            read.m_region = pictureRows(region, step.picture.size());
            return read;
        }
        // Owns the node that the raw pointer follows once this step is gone.
        held = step.input;
        current = held.get();
        region = step.inputRegion;
    }
    read.m_source = held;
    read.m_region = region;
    return read;
}

ProcessorSampler ProcessorRead::sampler(const float *pixels, const QRect &rect, const QRectF &extent, bool nearest) const
{
    const QRect held = pixels ? rect : QRect();
    ProcessorSampler sampler = m_picture.isNull() ? ProcessorSampler(pixels, held, held, extent, nearest)
                                                  : ProcessorSampler(m_picture, m_region, extent, nearest);
    if (m_mapped)
        sampler.readThrough(m_map, m_edges, m_within);
    if (m_crop)
        sampler.cropTo(*m_crop);
    return sampler;
}

bool ProcessorRead::readsWholePixels() const
{
    const auto whole = [](double value) { return value == std::round(value); };
    // A shift by 3 keeps centres on centres, a shift by 2.5 does not.
    return m_source && !m_crop
           && (!m_mapped || (m_map.type() <= QTransform::TxTranslate && whole(m_map.dx()) && whole(m_map.dy())));
}

bool ProcessorRead::cutsAlongTexels() const
{
    if (!m_mapped)
        return true;
    // A scale of 2 steps over two source pixels per pixel and counts as shrinking; 0.5 enlarges
    // and fails. The absolute value lets mirrored axes through.
    return m_edges == ProcessorSampler::Edges::Transparent && !m_crop && alongTheAxes(m_map) && std::abs(m_map.m11()) >= 1
           && std::abs(m_map.m22()) >= 1;
}

}  // namespace platform::imaging
