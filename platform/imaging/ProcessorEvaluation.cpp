#include "platform/imaging/ProcessorEvaluation.h"

#include "platform/imaging/Extent.h"
#include "platform/imaging/HalfFloats.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/LargeBitmap.h"
#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/RowBands.h"

#include <algorithm>

namespace platform::imaging {

namespace {

// A node other nodes share whose extent has at most this many pixels is made whole once, for
// every tile that asks for part of it.
constexpr qint64 smallArea = 4 << 20;

// The values held as precisely as the device holds a step's output, in half floats: both ways
// then part by no more than a level where a later step pulls small values out of large ones
// (the negative lobes of a resampling, say).
void heldAsTheDeviceHoldsThem(std::vector<float> &values)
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

std::shared_ptr<std::vector<float>> ProcessorEvaluation::transparentValues(const QRect &rect)
{
    const size_t count = size_t(rect.width()) * size_t(rect.height()) * 4;
    std::unique_ptr<std::vector<float>> buffer;
    {
        std::lock_guard lock(m_spare->mutex);
        // The smallest spare buffer that holds them.
        auto best = m_spare->buffers.end();
        for (auto spare = m_spare->buffers.begin(); spare != m_spare->buffers.end(); ++spare) {
            if ((*spare)->capacity() >= count && (best == m_spare->buffers.end() || (*spare)->capacity() < (*best)->capacity()))
                best = spare;
        }
        if (best != m_spare->buffers.end()) {
            buffer = std::move(*best);
            m_spare->buffers.erase(best);
        }
    }
    if (!buffer)
        buffer = std::make_unique<std::vector<float>>();
    buffer->resize(count);
    // Cleared on every core: the buffer may hold an earlier step's pixels.
    constexpr std::ptrdiff_t chunk = 1 << 16;
    RowBands::run(int((std::ptrdiff_t(count) + chunk - 1) / chunk), [&](int first, int end) {
        std::fill(buffer->begin() + std::min(std::ptrdiff_t(count), first * chunk),
                  buffer->begin() + std::min(std::ptrdiff_t(count), end * chunk), 0.0f);
    });
    // Given back when no pixels hold it any more, while the evaluation keeps a few.
    return std::shared_ptr<std::vector<float>>(buffer.release(), [spare = m_spare](std::vector<float> *values) {
        std::unique_ptr<std::vector<float>> held(values);
        std::lock_guard lock(spare->mutex);
        if (spare->buffers.size() < Spare::kept)
            spare->buffers.push_back(std::move(held));
    });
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
    const QRectF extent = node->extent();
    QRect region = asked;
    if (extent::isEmpty(extent))
        return Pixels{};
    if (!extent::isInfinite(extent))
        region = region.intersected(extent::integral(extent));
    if (region.isEmpty())
        return Pixels{};
    // Held by more than one image: other parts of the recipe may ask for it again.
    const bool shared = node.use_count() > 1;
    bool whole = false;
    if (shared) {
        for (const Made &earlier : m_made[node.get()]) {
            if (earlier.pixels.rect.contains(region))
                return earlier.pixels;
        }
        const QRect all = extent::integral(extent);
        whole = !extent::isInfinite(extent) && qint64(all.width()) * all.height() <= smallArea;
        if (whole)
            region = all;
    }
    Pixels made{region, {}};
    if (const ProcessorScene *drawn = scene(*node)) {
        QImage bitmap = largeBitmap(region.size(), QImage::Format_RGBA32FPx4_Premultiplied);
        if (bitmap.isNull() || !drawn->renderInto(region, bitmap))
            return std::nullopt;
        auto values = transparentValues(region);
        const std::ptrdiff_t rowValues = std::ptrdiff_t(region.width()) * 4;
        // The bitmap's top row is the region's highest.
        RowBands::run(region.height(), [&](int first, int end) {
            for (int row = first; row < end; ++row) {
                const auto *line = reinterpret_cast<const float *>(bitmap.constScanLine(region.height() - 1 - row));
                std::copy(line, line + rowValues, values->data() + row * rowValues);
            }
        });
        made.values = std::move(values);
    } else {
        auto values = transparentValues(region);
        if (!node->evaluate(*this, region, values->data()))
            return std::nullopt;
        heldAsTheDeviceHoldsThem(*values);
        made.values = std::move(values);
    }
    if (shared)
        m_made[node.get()].push_back({made, whole});
    return made;
}

std::optional<ProcessorEvaluation::Pixels> ProcessorEvaluation::pixelsOver(const std::shared_ptr<const ImageNode> &node,
                                                                           const QRect &region)
{
    std::optional<Pixels> made = pixels(node, region);
    if (!made || made->rect == region)
        return made;
    auto values = transparentValues(region);
    made->copyInto(region, values->data());
    return Pixels{region, std::move(values)};
}

bool ProcessorEvaluation::renders(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBA8888_Premultiplied
           || format == QImage::Format_RGBA32FPx4_Premultiplied;
}

bool ProcessorEvaluation::renderInto(const std::shared_ptr<const ImageNode> &root, const QRect &rect, QImage &bitmap)
{
    for (int y = rect.top(); y < rect.top() + rect.height(); y += tileSide) {
        for (int x = rect.left(); x < rect.left() + rect.width(); x += tileSide) {
            const QRect tile(x, y, std::min(tileSide, rect.left() + rect.width() - x),
                             std::min(tileSide, rect.top() + rect.height() - y));
            // Parts of shared nodes made for another tile are let go; whole ones serve every tile.
            for (auto &[node, made] : m_made)
                std::erase_if(made, [](const Made &part) { return !part.whole; });
            const std::optional<Pixels> pixels = pixelsOver(root, tile);
            if (!pixels)
                return false;
            const std::ptrdiff_t rowValues = std::ptrdiff_t(tile.width()) * 4;
            const int bytesPerPixel = bitmap.depth() / 8;
            // Taken once, here: scanLine() on every core at once could each detach the bitmap.
            uchar *bits = bitmap.bits();
            RowBands::run(tile.height(), [&](int first, int end) {
                for (int row = first; row < end; ++row) {
                    // The tile's top row goes to the bitmap row of the same height.
                    const int line = (rect.top() + rect.height()) - (tile.top() + row) - 1;
                    QImage part(bits + qsizetype(line) * bitmap.bytesPerLine() + qsizetype(tile.left() - rect.left()) * bytesPerPixel,
                                tile.width(), 1, bitmap.bytesPerLine(), bitmap.format());
                    ProcessorScene::writeLine(pixels->values->data() + row * rowValues, tile.width(), part, 0);
                }
            });
        }
    }
    m_made.clear();
    return true;
}

}  // namespace platform::imaging
