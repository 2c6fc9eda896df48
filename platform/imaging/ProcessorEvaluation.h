#pragma once

#include "platform/imaging/ProcessorKernel.h"
#include "platform/imaging/ProcessorRead.h"
#include "platform/imaging/UninitialisedAllocator.h"

#include <QImage>
#include <QRect>
#include <QRectF>

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::imaging {

class ImageNode;
class ProcessorScene;

// A whole recipe worked out on the processor, with no device call at all, where every node of it
// has a processor version (ImageNode::evaluate) or is drawn as a processor scene. A render pulls
// the output's pixels a tile at a time, and each node pulls the part of its inputs it needs, as the
// device path asks its inputs for their regions; the work of each node goes over every core. A
// recipe with a node that has none is drawn on the device whole instead: moving single passes off
// the device costs a read-back and an upload each.
// One evaluation serves one recipe (its root alive as long as it is used).
class ProcessorEvaluation {
public:
    // A step's values, left uninitialised where the step writes them all.
    using Values = std::vector<float, UninitialisedAllocator<float>>;

    // Premultiplied working-space RGBA floats over a rectangle (working space, rows from the
    // lowest); transparent everywhere without values.
    struct Pixels {
        QRect rect;
        std::shared_ptr<const Values> values;

        // The pixel at working-space (x, y), which lies within the rectangle.
        const float *at(int x, int y) const
        {
            return values->data() + (qsizetype(y - rect.top()) * rect.width() + (x - rect.left())) * 4;
        }
        // The pixels read as the device's sample() reads a texture of them; `extent` is what
        // samplerExtent() answers.
        ProcessorSampler sampler(const QRectF &extent = {}, bool nearest = false) const;
        // Copies the pixels within the region into `out`, which holds the region's (and is
        // transparent where these have none).
        void copyInto(const QRect &region, float *out) const;
        // The values, to be changed in place, where nothing else holds them; null otherwise.
        float *heldAlone() const { return values.use_count() == 1 ? const_cast<float *>(values->data()) : nullptr; }
    };

    // A read's source pixels (see ProcessorRead) and the sampler that reads them as a pass does.
    struct Read {
        Pixels pixels;
        ProcessorSampler sampler;
    };

    // Whether every node of the recipe has a processor version: then renderInto() draws it.
    bool evaluable(const ImageNode &node);
    // The node's pixels over the region cut to its extent (as the device path cuts it); a node
    // other nodes share may answer a larger rectangle it made before. None where they could not
    // be made.
    std::optional<Pixels> pixels(const std::shared_ptr<const ImageNode> &node, const QRect &region);
    // The read with its source's pixels made, and what samplerExtent() answers; none where they
    // could not be made.
    std::optional<Read> read(const ProcessorRead &read, const QRectF &extent = {}, bool nearest = false);
    // As pixels(), over exactly the region.
    std::optional<Pixels> pixelsOver(const std::shared_ptr<const ImageNode> &node, const QRect &region);

    // Whether renderInto() writes bitmaps of the format.
    static bool renders(QImage::Format format);
    // The rectangle of the recipe (which must be evaluable) into the bitmap of its size, top row
    // first, as Renderer::renderInto() writes it (half floats rounded from the floats); false
    // where the pixels could not be made.
    bool renderInto(const std::shared_ptr<const ImageNode> &root, const QRect &rect, QImage &bitmap);

    // Tiles of at most this side are pulled at a time by the render, as the device's render cuts
    // them; a step asked for many more pixels than a tile of `pullSide` (see made()) works them
    // out in such tiles: what each node holds stays bounded, however deep the recipe.
    static constexpr int tileSide = 1024;
    static constexpr int pullSide = 512;

    // The bytes of the pixels kept for the steps and tiles that may ask for them again (a kept
    // buffer may hold up to as much again, see values()).
    size_t keptBytes() const;

private:
    // The node as a scene the processor draws in working-space floats; null where it is none.
    const ProcessorScene *scene(const ImageNode &node);
    // Values over the rectangle, in a buffer an earlier step let go where one is spare: fresh
    // pages cost more to fault in than most steps take. Transparent where `cleared`; otherwise
    // whatever the buffer held, for a step that writes every value.
    std::shared_ptr<Values> values(const QRect &rect, bool cleared);
    // As pixels(), for a node that many holders more than its recipe's (a read) hold.
    std::optional<Pixels> pixels(const std::shared_ptr<const ImageNode> &node, const QRect &asked, long alsoHeldBy);
    // The node's pixels made anew over the region.
    std::optional<Pixels> made(const std::shared_ptr<const ImageNode> &node, const QRect &region);
    // The node's work over a large region into `out` a tile at a time; false where it failed.
    bool evaluatedInTiles(const std::shared_ptr<const ImageNode> &node, const QRect &region, float *out);
    // Lets go of the parts of shared nodes made after the count given, but those made whole.
    void letGoPartsMadeSince(quint64 order);

    // Buffers let go, held apart from the evaluation so that pixels outliving it free theirs, and
    // shared by every evaluation: an export evaluates each holder's picture on its own, and each
    // would otherwise fault in fresh pages for its first tiles. A few are kept, and no more values
    // than a few large tiles hold: kept buffers count in the peak as much as used ones.
    struct Spare {
        static constexpr size_t kept = 8;
        static constexpr size_t keptValues = size_t(3) * (pullSide + 256) * (pullSide + 256) * 4;
        std::mutex mutex;
        std::vector<std::unique_ptr<Values>> buffers;
        size_t heldValues() const;
        static const std::shared_ptr<Spare> &ofTheProcess();
    };
    std::shared_ptr<Spare> m_spare = Spare::ofTheProcess();

    std::unordered_map<const ImageNode *, bool> m_evaluable;
    std::unordered_map<const ImageNode *, std::shared_ptr<const ProcessorScene>> m_scenes;
    // What was made of nodes other nodes share: kept for the tile, or for the whole render where
    // made over the whole (small) extent. Pixels a node's work made are kept as the half floats
    // they were rounded to, at half the bytes, and widened over the part each step asks for;
    // those a scene drew keep their floats.
    struct Made {
        Pixels pixels;
        std::shared_ptr<const std::vector<quint16>> halves;
        bool whole = false;
        // Counted as they are made, so that the parts made since a point can be let go.
        quint64 order = 0;

        QRect rect() const { return pixels.rect; }
    };
    // The part of what was made over the region, which it holds.
    Pixels partOf(const Made &made, const QRect &region);
    // The node's pixels over its whole extent, `all`, to be kept for the render: a tile at a
    // time where the node's work makes them, so that what its inputs hold stays bounded.
    std::optional<Made> madeWhole(const std::shared_ptr<const ImageNode> &node, const QRect &all);
    std::unordered_map<const ImageNode *, std::vector<Made>> m_made;
    quint64 m_madeCount = 0;
};

}  // namespace platform::imaging
