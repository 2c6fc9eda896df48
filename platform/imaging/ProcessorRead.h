#pragma once

#include "platform/imaging/ProcessorKernel.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <memory>
#include <optional>

namespace platform::imaging {

class ImageNode;

// A step of a recipe the device makes no pass of its own for: a map, a clamp, a repetition or a
// crop of its input, which the passes reading the step read through, or a picture they read as
// uploaded.
struct ProcessorReadStep {
    // The input, the pixels of it the step reads over a region, the map from the step's working
    // space into the input's, and how the input's extent goes on beyond its edges.
    std::shared_ptr<const ImageNode> input;
    QRect inputRegion;
    QTransform toInput;
    ProcessorSampler::Edges edges = ProcessorSampler::Edges::Transparent;
    // Where set, the step drops what lies outside the rectangle (its working space).
    std::optional<QRectF> crop;
    // Or a picture stored in 8 bits with alpha, read from its own texels: the map then goes
    // into the picture's rows.
    QImage picture;
};

// How a pass reads an image over a region as the device reads it: through the steps it makes no
// pass for (maps, clamps, repetitions and crops, see ProcessorReadStep), in one read of the
// pixels of the first step beneath them that has pixels of its own. Read otherwise, through
// pixels made on the way, a moved or repeated image would be filtered twice, filtered across the
// seams of a repetition where the device holds each read within the repeated texels, and a crop
// cut along pixels where the device cuts at the point read.
class ProcessorRead {
public:
    // The read of the node over the region (working space).
    static ProcessorRead of(const std::shared_ptr<const ImageNode> &node, const QRect &region);
    // As of(), for a step that reads through its input itself.
    static ProcessorRead ofStep(const ImageNode &node, const QRect &region);

    // The node whose pixels are read, and over which pixels; null where the read is of a picture.
    const std::shared_ptr<const ImageNode> &source() const { return m_source; }
    const QRect &sourceRegion() const { return m_region; }
    // Whether the read is of a picture's 8-bit texels.
    bool readsPicture() const { return !m_picture.isNull(); }
    // Whether every point read at a pixel's centre is the centre of a pixel of the source, as
    // where the device reads a copy it made of what lies beneath (see ProcessorReadStep).
    bool readsWholePixels() const;
    // Whether the device cuts a crop of what is read along its texels, fading over half a texel
    // there, as it cuts an image read straight or shrunk; otherwise it drops what lies outside the
    // crop at each point it reads.
    bool cutsAlongTexels() const;
    // The read over the source's pixels (premultiplied working-space floats over the rectangle,
    // rows from the lowest; null: none), or over the picture, with what samplerExtent() answers.
    ProcessorSampler sampler(const float *pixels, const QRect &rect, const QRectF &extent = {}, bool nearest = false) const;

private:
    std::shared_ptr<const ImageNode> m_source;
    QRect m_region;
    QImage m_picture;
    QTransform m_map;
    bool m_mapped = false;
    ProcessorSampler::Edges m_edges = ProcessorSampler::Edges::Transparent;
    // Where the edges are not transparent, the rectangle they hold to, in the source's space.
    QRectF m_within;
    // Working space of the node read.
    std::optional<QRectF> m_crop;
};

}  // namespace platform::imaging
