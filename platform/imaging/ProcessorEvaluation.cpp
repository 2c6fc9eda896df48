#include "platform/imaging/ProcessorEvaluation.h"

#include "platform/foundation/FreedMemory.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/HalfFloats.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/RowBands.h"

#include <algorithm>

namespace platform::imaging {

namespace {

// A node other nodes share whose extent has at most this many pixels is made whole once, for
// every tile that asks for part of it.
constexpr qint64 smallArea = 4 << 20;
// A node asked for more pixels than this at once (a halving's input, say, twice the side of what
// is asked of it) works them out a tile at a time, so that what its inputs hold for it stays
// that of a tile rather than growing step by step down the recipe.
constexpr qint64 largestPull = qint64(2) * ProcessorEvaluation::pullSide * ProcessorEvaluation::pullSide;
// Such a node is made in tiles of this side: it may be a reduction of inputs many times larger
// (a wide blur's halvings), which a tile pulls only the part of it covers from.
constexpr int wholeTileSide = 256;

// The values held as precisely as the device holds a step's output, in half floats: both ways
// then part by no more than a level where a later step pulls small values out of large ones
// (the negative lobes of a resampling, say).
void heldAsTheDeviceHoldsThem(ProcessorEvaluation::Values &values)
{
    const std::ptrdiff_t count = std::ptrdiff_t(values.size());
    constexpr std::ptrdiff_t chunk = 1 << 14;
    RowBands::run(int((count + chunk - 1) / chunk), [&](int first, int end) {
        std::vector<quint16> halves(chunk);
        for (std::ptrdiff_t at = first * chunk; at < std::min(count, end * chunk); at += chunk) {
            const std::ptrdiff_t length = std::min(chunk, count - at);
            HalfFloats::narrow(values.data() + at, halves.data(), length);
            HalfFloats::widen(halves.data(), values.data() + at, length);
        }
    });
}

// Runs the work on each tile of the rectangle of at most the side given, row of tiles after row,
// until it fails.
bool eachTile(const QRect &rect, int side, const std::function<bool(const QRect &tile)> &work)
{
    for (int y = rect.top(); y < rect.top() + rect.height(); y += side) {
        for (int x = rect.left(); x < rect.left() + rect.width(); x += side) {
            if (!work(QRect(x, y, std::min(side, rect.left() + rect.width() - x), std::min(side, rect.top() + rect.height() - y))))
                return false;
        }
    }
    return true;
}

}  // namespace

ProcessorSampler ProcessorEvaluation::Pixels::sampler(const QRectF &extent, bool nearest) const
{
    if (!values)
        return ProcessorSampler(nullptr, QRect(), QRect(), extent, nearest);
    return ProcessorSampler(values->data(), rect, rect, extent, nearest);
}

void ProcessorEvaluation::Pixels::copyInto(const QRect &region, float *out) const
{
    const QRect shared = rect.intersected(region);
    if (!values || shared.isEmpty())
        return;
    RowBands::run(shared.height(), [&](int first, int end) {
        for (int y = shared.top() + first; y < shared.top() + end; ++y) {
            const float *from = at(shared.left(), y);
            std::copy(from, from + std::ptrdiff_t(shared.width()) * 4,
                      out + (qsizetype(y - region.top()) * region.width() + (shared.left() - region.left())) * 4);
        }
    });
}

size_t ProcessorEvaluation::Spare::heldValues() const
{
    size_t values = 0;
    for (const std::unique_ptr<Values> &buffer : buffers)
        values += buffer->capacity();
    return values;
}

const std::shared_ptr<ProcessorEvaluation::Spare> &ProcessorEvaluation::Spare::ofTheProcess()
{
    // Never destroyed: pixels may still be let go while the program's statics go.
    static const auto *spare = [] {
        auto *made = new std::shared_ptr<Spare>(std::make_shared<Spare>());
        // Let go with the rest of what was freed once a close has settled.
        platform::foundation::letGoBeforeReturningMemory([kept = *made] {
            std::lock_guard lock(kept->mutex);
            kept->buffers.clear();
        });
        return made;
    }();
    return *spare;
}

size_t ProcessorEvaluation::keptBytes() const
{
    size_t bytes = 0;
    for (const auto &[node, made] : m_made) {
        for (const Made &part : made)
            bytes += part.halves ? part.halves->size() * sizeof(quint16)
                                 : (part.pixels.values ? part.pixels.values->size() * sizeof(float) : 0);
    }
    return bytes;
}

std::shared_ptr<ProcessorEvaluation::Values> ProcessorEvaluation::values(const QRect &rect, bool cleared)
{
    const size_t count = size_t(rect.width()) * size_t(rect.height()) * 4;
    std::unique_ptr<Values> buffer;
    {
        std::lock_guard lock(m_spare->mutex);
        // The smallest spare buffer that holds them, and no more than twice them: pixels kept for
        // the render keep their whole buffer.
        auto best = m_spare->buffers.end();
        for (auto spare = m_spare->buffers.begin(); spare != m_spare->buffers.end(); ++spare) {
            const size_t capacity = (*spare)->capacity();
            if (capacity >= count && capacity <= 2 * count
                && (best == m_spare->buffers.end() || capacity < (*best)->capacity()))
                best = spare;
        }
        if (best != m_spare->buffers.end()) {
            buffer = std::move(*best);
            m_spare->buffers.erase(best);
        }
    }
    if (!buffer)
        buffer = std::make_unique<Values>();
    buffer->resize(count);
    // Cleared on every core: the buffer may hold an earlier step's pixels.
    constexpr std::ptrdiff_t chunk = 1 << 16;
    if (cleared) {
        RowBands::run(int((std::ptrdiff_t(count) + chunk - 1) / chunk), [&](int first, int end) {
            std::fill(buffer->begin() + std::min(std::ptrdiff_t(count), first * chunk),
                      buffer->begin() + std::min(std::ptrdiff_t(count), end * chunk), 0.0f);
        });
    }
    // Given back when no pixels hold it any more, while the evaluation keeps a few.
    return std::shared_ptr<Values>(buffer.release(), [spare = m_spare](Values *values) {
        std::unique_ptr<Values> held(values);
        std::lock_guard lock(spare->mutex);
        if (spare->buffers.size() < Spare::kept && spare->heldValues() + held->capacity() <= Spare::keptValues)
            spare->buffers.push_back(std::move(held));
    });
}

ProcessorEvaluation::Pixels ProcessorEvaluation::partOf(const Made &made, const QRect &region)
{
    if (!made.halves)
        return made.pixels;
    // Widened row by row from the halves: exactly the values the node's work was rounded to.
    auto values = this->values(region, false);
    const QRect &rect = made.rect();
    RowBands::run(region.height(), [&](int first, int end) {
        for (int y = region.top() + first; y < region.top() + end; ++y) {
            const qsizetype from = (qsizetype(y - rect.top()) * rect.width() + (region.left() - rect.left())) * 4;
            float *to = values->data() + qsizetype(y - region.top()) * region.width() * 4;
            HalfFloats::widen(made.halves->data() + from, to, std::ptrdiff_t(region.width()) * 4);
        }
    });
    return Pixels{region, std::move(values)};
}

bool ProcessorEvaluation::evaluable(const ImageNode &node)
{
    const auto known = m_evaluable.find(&node);
    if (known != m_evaluable.end())
        return known->second;
    const bool answer = scene(node) || node.evaluable(*this);
    m_evaluable.emplace(&node, answer);
    return answer;
}

const ProcessorScene *ProcessorEvaluation::scene(const ImageNode &node)
{
    auto known = m_scenes.find(&node);
    if (known == m_scenes.end()) {
        std::optional<ProcessorScene> made = ProcessorScene::of(node);
        std::shared_ptr<const ProcessorScene> kept;
        if (made && made->renders(QImage::Format_RGBA32FPx4_Premultiplied))
            kept = std::make_shared<const ProcessorScene>(std::move(*made));
        known = m_scenes.emplace(&node, std::move(kept)).first;
    }
    return known->second.get();
}

std::optional<ProcessorEvaluation::Pixels> ProcessorEvaluation::pixels(const std::shared_ptr<const ImageNode> &node,
                                                                       const QRect &asked)
{
    return pixels(node, asked, 0);
}

std::optional<ProcessorEvaluation::Pixels> ProcessorEvaluation::pixels(const std::shared_ptr<const ImageNode> &node,
                                                                       const QRect &asked, long alsoHeldBy)
{
    const QRectF extent = node->extent();
    QRect region = asked;
    if (extent::isEmpty(extent))
        return Pixels{};
    if (!extent::isInfinite(extent))
        region = region.intersected(extent::integral(extent));
    if (region.isEmpty())
        return Pixels{};
    // Held by more than one image: other parts of the recipe may ask for it again.
    const bool shared = node.use_count() - alsoHeldBy > 1;
    if (!shared)
        return made(node, region);
    for (const Made &earlier : m_made[node.get()]) {
        if (earlier.rect().contains(region))
            return partOf(earlier, region);
    }
    const QRect all = extent::integral(extent);
    const bool whole = !extent::isInfinite(extent) && qint64(all.width()) * all.height() <= smallArea;
    if (!whole) {
        std::optional<Pixels> part = made(node, region);
        if (part)
            m_made[node.get()].push_back({*part, nullptr, false, ++m_madeCount});
        return part;
    }
    std::optional<Made> kept = madeWhole(node, all);
    if (!kept)
        return std::nullopt;
    m_made[node.get()].push_back(*kept);
    return partOf(*kept, kept->halves ? region : all);
}

std::optional<ProcessorEvaluation::Made> ProcessorEvaluation::madeWhole(const std::shared_ptr<const ImageNode> &node,
                                                                        const QRect &all)
{
    // A scene draws straight from its pictures, and keeps its floats.
    if (scene(*node)) {
        std::optional<Pixels> made = this->made(node, all);
        if (!made)
            return std::nullopt;
        return Made{*made, nullptr, true, ++m_madeCount};
    }
    // The node's work rounded its values to halves: kept as those.
    auto halves = std::make_shared<std::vector<quint16>>(size_t(all.width()) * size_t(all.height()) * 4);
    const bool madeAll = eachTile(all, wholeTileSide, [&](const QRect &tile) {
        const quint64 before = m_madeCount;
        const std::optional<Pixels> made = this->made(node, tile);
        if (!made)
            return false;
        RowBands::run(tile.height(), [&](int first, int end) {
            for (int y = tile.top() + first; y < tile.top() + end; ++y) {
                const qsizetype at = (qsizetype(y - all.top()) * all.width() + (tile.left() - all.left())) * 4;
                HalfFloats::narrow(made->at(tile.left(), y), halves->data() + at, std::ptrdiff_t(tile.width()) * 4);
            }
        });
        letGoPartsMadeSince(before);
        return true;
    });
    if (!madeAll)
        return std::nullopt;
    return Made{Pixels{all, nullptr}, std::move(halves), true, ++m_madeCount};
}

std::optional<ProcessorEvaluation::Pixels> ProcessorEvaluation::made(const std::shared_ptr<const ImageNode> &node,
                                                                     const QRect &region)
{
    if (const ProcessorScene *drawn = scene(*node)) {
        // A scene writes every value.
        auto values = this->values(region, false);
        if (!drawn->renderValues(region, values->data()))
            return std::nullopt;
        return Pixels{region, std::move(values)};
    }
    auto values = this->values(region, !node->writesEveryValue());
    const bool evaluated = qint64(region.width()) * region.height() > largestPull
                               ? evaluatedInTiles(node, region, values->data())
                               : node->evaluate(*this, region, values->data());
    if (!evaluated)
        return std::nullopt;
    heldAsTheDeviceHoldsThem(*values);
    return Pixels{region, std::move(values)};
}

bool ProcessorEvaluation::evaluatedInTiles(const std::shared_ptr<const ImageNode> &node, const QRect &region, float *out)
{
    const bool cleared = !node->writesEveryValue();
    return eachTile(region, pullSide, [&](const QRect &tile) {
        const quint64 before = m_madeCount;
        const std::shared_ptr<Values> made = values(tile, cleared);
        if (!node->evaluate(*this, tile, made->data()))
            return false;
        Pixels{tile, made}.copyInto(region, out);
        letGoPartsMadeSince(before);
        return true;
    });
}

void ProcessorEvaluation::letGoPartsMadeSince(quint64 order)
{
    // What a tile's inputs kept of their parts serves no other tile.
    for (auto &[kept, parts] : m_made)
        std::erase_if(parts, [order](const Made &part) { return !part.whole && part.order > order; });
}

std::optional<ProcessorEvaluation::Read> ProcessorEvaluation::read(const ProcessorRead &read, const QRectF &extent, bool nearest)
{
    Pixels source;
    if (read.source()) {
        // The read's own hold on its source says nothing of the recipe's.
        std::optional<Pixels> made = pixels(read.source(), read.sourceRegion(), 1);
        if (!made)
            return std::nullopt;
        source = *made;
    }
    const float *values = source.values ? source.values->data() : nullptr;
    return Read{source, read.sampler(values, source.rect, extent, nearest)};
}

std::optional<ProcessorEvaluation::Pixels> ProcessorEvaluation::pixelsOver(const std::shared_ptr<const ImageNode> &node,
                                                                           const QRect &region)
{
    std::optional<Pixels> made = pixels(node, region);
    if (!made || made->rect == region)
        return made;
    auto values = this->values(region, !made->rect.contains(region));
    made->copyInto(region, values->data());
    return Pixels{region, std::move(values)};
}

bool ProcessorEvaluation::renders(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBA8888_Premultiplied
           || format == QImage::Format_RGBA32FPx4_Premultiplied || format == QImage::Format_RGBA16FPx4_Premultiplied;
}

bool ProcessorEvaluation::renderInto(const std::shared_ptr<const ImageNode> &root, const QRect &rect, QImage &bitmap)
{
    const bool rendered = eachTile(rect, tileSide, [&](const QRect &tile) {
        // Parts of shared nodes made for another tile are let go; whole ones serve every tile.
        for (auto &[node, made] : m_made)
            std::erase_if(made, [](const Made &part) { return !part.whole; });
        const std::optional<Pixels> pixels = pixelsOver(root, tile);
        if (!pixels)
            return false;
        const std::ptrdiff_t rowValues = std::ptrdiff_t(tile.width()) * 4;
        const int bytesPerPixel = bitmap.depth() / 8;
        const bool halves = bitmap.format() == QImage::Format_RGBA16FPx4_Premultiplied;
        // Taken once, here: scanLine() on every core at once could each detach the bitmap.
        uchar *bits = bitmap.bits();
        RowBands::run(tile.height(), [&](int first, int end) {
            for (int row = first; row < end; ++row) {
                // The tile's top row goes to the bitmap row of the same height.
                const int line = (rect.top() + rect.height()) - (tile.top() + row) - 1;
                const float *values = pixels->values->data() + row * rowValues;
                uchar *start = bits + qsizetype(line) * bitmap.bytesPerLine() + qsizetype(tile.left() - rect.left()) * bytesPerPixel;
                if (halves) {
                    HalfFloats::narrow(values, reinterpret_cast<quint16 *>(start), rowValues);
                    continue;
                }
                QImage part(start, tile.width(), 1, bitmap.bytesPerLine(), bitmap.format());
                ProcessorScene::writeLine(values, tile.width(), part, 0);
            }
        });
        return true;
    });
    // What was made whole serves the evaluation's later renders.
    letGoPartsMadeSince(0);
    return rendered;
}

}  // namespace platform::imaging
