// The encoding of the drawn rows into 8-bit pixels is compiled once for each SIMD instruction set
// Highway targets; the best the processor offers is chosen when the program runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/imaging/ProcessorScene.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/TransferCurve-inl.h"

#include "platform/imaging/Extent.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/ProcessorPicture.h"
#include "platform/imaging/ProcessorWarp.h"
#include "platform/imaging/RowBands.h"
#include "platform/imaging/TransferCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace platform::imaging {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// Writes premultiplied RGBA floats as 8-bit premultiplied words (blue in the lowest byte when
// blueFirst, red otherwise), each colour through the curve's table before premultiplication, a
// vector of pixels at a time. Answers how many pixels it wrote: whole vectors, the rest is left
// to the caller.
int encodeRow(const float *row, std::uint32_t *words, int count, const float *table, bool blueFirst)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const int lanes = int(hn::Lanes(df));
    const auto zero = hn::Zero(df), one = hn::Set(df, 1.0f), levels = hn::Set(df, 255.0f), half = hn::Set(df, 0.5f);
    int done = 0;
    for (; done + lanes <= count; done += lanes) {
        hn::Vec<decltype(df)> red, green, blue, alpha;
        hn::LoadInterleaved4(df, row + std::ptrdiff_t(done) * 4, red, green, blue, alpha);
        alpha = hn::Min(hn::Max(alpha, zero), one);
        const auto drawn = hn::Gt(alpha, zero);
        const auto level = [&](auto value) { return hn::ConvertTo(di, hn::MulAdd(value, levels, half)); };
        const auto encoded = [&](auto channel) {
            // Clear pixels divide by nothing: they read the darkest entry and are written as 0.
            return level(hn::Mul(throughTable(df, table, hn::IfThenElseZero(drawn, hn::Div(channel, alpha))), alpha));
        };
        const auto first = encoded(blueFirst ? blue : red), last = encoded(blueFirst ? red : blue);
        auto word = hn::Or(hn::Or(first, hn::ShiftLeft<8>(encoded(green))),
                           hn::Or(hn::ShiftLeft<16>(last), hn::ShiftLeft<24>(level(alpha))));
        word = hn::IfThenElseZero(hn::RebindMask(di, drawn), word);
        hn::StoreU(word, di, reinterpret_cast<std::int32_t *>(words + done));
    }
    return done;
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::imaging
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform::imaging {

HWY_EXPORT(encodeRow);

namespace {

// Rounded to the nearest level, as the device stores a value in 8 bits.
quint8 byte(float value)
{
    return quint8(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f);
}

}  // namespace

std::optional<ProcessorScene> ProcessorScene::of(const ImageNode &node)
{
    ProcessorScene scene;
    if (!node.addLayers(scene) || scene.m_layers.empty())
        return std::nullopt;
    return scene;
}

void ProcessorScene::add(Layer layer)
{
    m_layers.push_back(std::move(layer));
}

bool ProcessorScene::add(const ProcessorScene &above)
{
    if (m_layers.empty())
        m_blending = above.m_blending;
    else if (above.m_blending != m_blending)
        return false;
    m_layers.insert(m_layers.end(), above.m_layers.begin(), above.m_layers.end());
    return true;
}

bool ProcessorScene::transform(const QTransform &transform)
{
    const QTransform inverse = transform.inverted();
    for (Layer &layer : m_layers) {
        if (layer.crop) {
            if (transform.type() > QTransform::TxScale)
                return false;
            layer.crop = transform.mapRect(*layer.crop);
        }
        layer.toPicture = inverse * layer.toPicture;
        layer.bounds = extent::transformed(layer.bounds, transform);
    }
    return true;
}

void ProcessorScene::crop(const QRectF &rect)
{
    for (Layer &layer : m_layers)
        layer.crop = layer.crop ? layer.crop->intersected(rect) : rect;
}

bool ProcessorScene::silhouette(const QVector4D &colour)
{
    if (m_layers.size() != 1 || m_blending != Blending::LinearLight)
        return false;
    Layer &layer = m_layers.front();
    if (layer.picture.isNull() && !layer.made) {
        layer.colour = colour * layer.colour.w();
        return true;
    }
    layer.colour = colour;
    layer.silhouette = true;
    return true;
}

QRectF ProcessorScene::drawnArea(const Layer &layer)
{
    return layer.crop ? extent::intersected(layer.bounds, *layer.crop) : layer.bounds;
}

bool ProcessorScene::renders(QImage::Format format) const
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBA8888_Premultiplied
           || (format == QImage::Format_RGBA32FPx4_Premultiplied && m_blending == Blending::LinearLight);
}

std::optional<std::vector<ProcessorScene::Layer>> ProcessorScene::drawnLayers(const QRect &rect) const
{
    std::vector<Layer> drawn;
    drawn.reserve(m_layers.size());
    for (const Layer &layer : m_layers) {
        if (!layer.made) {
            drawn.push_back(layer);
            continue;
        }
        // All it draws, made once for every part of the scene drawn; without end, the part drawn.
        QRectF area = drawnArea(layer);
        if (extent::isInfinite(area))
            area = extent::intersected(area, QRectF(rect));
        if (extent::isEmpty(area))
            continue;
        // Reads are bilinear: the pixels around every point the layer reads.
        QRect pixels = extent::integral(layer.toPicture.mapRect(area)).adjusted(-1, -1, 1, 1);
        if (const std::optional<QRect> madeArea = layer.made->area())
            pixels = pixels.intersected(*madeArea);
        if (pixels.isEmpty())
            continue;
        QPoint origin;
        Layer made = layer;
        made.picture = layer.made->over(pixels, &origin);
        if (made.picture.isNull())
            return std::nullopt;
        made.toPicture = layer.toPicture * QTransform::fromTranslate(-origin.x(), -origin.y());
        made.made = nullptr;
        drawn.push_back(std::move(made));
    }
    return drawn;
}

bool ProcessorScene::renderInto(const QRect &rect, QImage &bitmap) const
{
    const std::optional<std::vector<Layer>> layers = drawnLayers(rect);
    if (!layers)
        return false;
    std::vector<ProcessorWarp> warps;
    warps.reserve(layers->size());
    for (const Layer &layer : *layers)
        warps.emplace_back(layer, m_blending);
    const TransferCurve &encode =
        m_blending == Blending::TwiceDecoded ? TransferCurve::encodeTwice() : TransferCurve::encode();
    const int width = rect.width();
    const QImage::Format format = bitmap.format();
    RowBands::run(rect.height(), [&](int first, int end) {
        std::vector<float> row(size_t(width) * 4);
        for (int line = first; line < end; ++line) {
            std::fill(row.begin(), row.end(), 0.0f);
            // The bitmap's top row is the rectangle's highest.
            const int y = rect.top() + rect.height() - 1 - line;
            // The highest layer that draws part of the row opaque hides the layers under it there.
            size_t hiding = 0;
            std::pair<int, int> hidden{0, 0};
            for (size_t layer = warps.size(); layer-- > 0 && hidden.first == hidden.second;) {
                hidden = warps[layer].opaqueSpan(rect.left(), y, width);
                hiding = layer;
            }
            for (size_t layer = 0; layer < warps.size(); ++layer) {
                if (layer >= hiding) {
                    warps[layer].drawOver(row.data(), rect.left(), y, width);
                    continue;
                }
                warps[layer].drawOver(row.data(), rect.left(), y, hidden.first);
                warps[layer].drawOver(row.data() + std::ptrdiff_t(hidden.second) * 4, rect.left() + hidden.second, y,
                                      width - hidden.second);
            }
            uchar *out = bitmap.scanLine(line);
            if (format == QImage::Format_RGBA32FPx4_Premultiplied) {
                std::copy(row.begin(), row.end(), reinterpret_cast<float *>(out));
                continue;
            }
            const bool blueFirst = format == QImage::Format_ARGB32_Premultiplied;
            const int encoded = HWY_DYNAMIC_DISPATCH(encodeRow)(row.data(), reinterpret_cast<std::uint32_t *>(out), width,
                                                                encode.table(), blueFirst);
            for (int column = encoded; column < width; ++column) {
                const float *c = row.data() + column * 4;
                const float alpha = std::clamp(c[3], 0.0f, 1.0f);
                quint8 *pixel = out + column * 4;
                if (!(alpha > 0)) {
                    std::fill(pixel, pixel + 4, quint8(0));
                    continue;
                }
                quint8 channels[4];
                for (int channel = 0; channel < 3; ++channel)
                    channels[channel] = byte(encode(c[channel] / alpha) * alpha);
                channels[3] = byte(alpha);
                if (blueFirst)
                    std::swap(channels[0], channels[2]);
                // ARGB32's words hold blue, green, red, alpha in memory on this byte order.
                std::copy(channels, channels + 4, pixel);
            }
        }
    });
    return true;
}

}  // namespace platform::imaging
#endif
