// The encoding of the drawn rows into 8-bit pixels is compiled once for each SIMD instruction set
// Highway targets; the best the processor offers is chosen when the program runs.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/imaging/ProcessorScene.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/TransferCurve-inl.h"

#include "platform/imaging/Extent.h"
#include "platform/imaging/HalfFloats.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/ProcessorPicture.h"
#include "platform/imaging/ProcessorWarp.h"
#include "platform/imaging/Renderer.h"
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

// Each colour of premultiplied RGBA floats through the curve's table before premultiplication,
// in place, a vector of pixels at a time. Answers how many pixels it did: whole vectors, the rest
// is left to the caller.
int curveRow(float *row, int count, const float *table)
{
    const hn::ScalableTag<float> df;
    const int lanes = int(hn::Lanes(df));
    const auto zero = hn::Zero(df);
    int done = 0;
    for (; done + lanes <= count; done += lanes) {
        hn::Vec<decltype(df)> red, green, blue, alpha;
        float *pixels = row + std::ptrdiff_t(done) * 4;
        hn::LoadInterleaved4(df, pixels, red, green, blue, alpha);
        const auto drawn = hn::Gt(alpha, zero);
        const auto curved = [&](auto channel) {
            return hn::IfThenElseZero(drawn, hn::Mul(throughTable(df, table, hn::Div(channel, alpha)), alpha));
        };
        hn::StoreInterleaved4(curved(red), curved(green), curved(blue), alpha, df, pixels);
    }
    return done;
}

}  // namespace HWY_NAMESPACE
}  // namespace platform::imaging
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform::imaging {

HWY_EXPORT(encodeRow);
HWY_EXPORT(curveRow);

namespace {

// Rounded to the nearest level, as the device stores a value in 8 bits.
quint8 byte(float value)
{
    return quint8(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f);
}

// The layers over a row of `count` transparent pixels from working-space pixel (x, y) on.
void drawRow(const std::vector<ProcessorWarp> &warps, float *row, int x, int y, int count)
{
    std::fill(row, row + std::ptrdiff_t(count) * 4, 0.0f);
    // The highest layer that draws part of the row opaque hides the layers under it there.
    size_t hiding = 0;
    std::pair<int, int> hidden{0, 0};
    for (size_t layer = warps.size(); layer-- > 0 && hidden.first == hidden.second;) {
        hidden = warps[layer].opaqueSpan(x, y, count);
        hiding = layer;
    }
    for (size_t layer = 0; layer < warps.size(); ++layer) {
        if (layer >= hiding) {
            warps[layer].drawOver(row, x, y, count);
            continue;
        }
        warps[layer].drawOver(row, x, y, hidden.first);
        warps[layer].drawOver(row + std::ptrdiff_t(hidden.second) * 4, x + hidden.second, y, count - hidden.second);
    }
}

// Writes premultiplied RGBA floats into a line of the bitmap: as they are into floats, or each
// colour through the curve before premultiplication into 8-bit sRGB.
void writeRow(const float *row, int width, const TransferCurve &encode, QImage &bitmap, int line)
{
    uchar *out = bitmap.scanLine(line);
    const QImage::Format format = bitmap.format();
    if (format == QImage::Format_RGBA32FPx4_Premultiplied) {
        std::copy(row, row + std::ptrdiff_t(width) * 4, reinterpret_cast<float *>(out));
        return;
    }
    const bool blueFirst = format == QImage::Format_ARGB32_Premultiplied;
    const int encoded =
        HWY_DYNAMIC_DISPATCH(encodeRow)(row, reinterpret_cast<std::uint32_t *>(out), width, encode.table(), blueFirst);
    for (int column = encoded; column < width; ++column) {
        const float *c = row + column * 4;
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

// Each colour through the curve before premultiplication, as the engine's conversion passes do.
void throughCurve(float *row, int count, const TransferCurve &curve)
{
    const int curved = HWY_DYNAMIC_DISPATCH(curveRow)(row, count, curve.table());
    for (float *c = row + std::ptrdiff_t(curved) * 4; c < row + std::ptrdiff_t(count) * 4; c += 4) {
        const float alpha = c[3];
        for (int channel = 0; channel < 3; ++channel)
            c[channel] = alpha > 0 ? curve(c[channel] / alpha) * alpha : 0;
    }
}

}  // namespace

std::optional<ProcessorScene> ProcessorScene::of(const ImageNode &node)
{
    ProcessorScene scene;
    if (!node.addLayers(scene) || scene.m_layers.empty())
        return std::nullopt;
    return scene;
}

std::optional<ProcessorScene::Layer> ProcessorScene::evaluated(const Image &image, const QRect &pixels)
{
    constexpr QImage::Format floats = QImage::Format_RGBA32FPx4_Premultiplied;
    if (image.isNull() || pixels.isEmpty() || !Renderer::drawsWithoutDevice(*image.node(), floats))
        return std::nullopt;
    // The picture's rows run down: its row r holds working-space row -r - 1.
    const QTransform flipped(1, 0, 0, -1, 0, 0);
    Layer layer;
    layer.inSceneValues = true;
    layer.toPicture = flipped;
    layer.crop = QRectF(pixels);
    layer.bounds = QRectF(pixels);
    // Kept as half floats, as the device keeps a texture of it: in half the memory, and rounded
    // as the device's values are. Worked out node by node, the halves are written straight.
    constexpr QImage::Format halvesFormat = QImage::Format_RGBA16FPx4_Premultiplied;
    const bool straightToHalves = Renderer::drawsWithoutDevice(*image.node(), halvesFormat);
    // One renderer makes every band of a picture made in bands, so that what its evaluation makes
    // whole is made once; a picture made whole keeps nothing of its making.
    const QRect area = flipped.mapRect(pixels);
    const auto bands = std::make_shared<Renderer>();
    layer.made = std::make_shared<ProcessorPicture>(area, [image, flipped, straightToHalves, area, bands](const QRect &wanted) {
        QImage made(wanted.size(), straightToHalves ? halvesFormat : floats);
        Renderer whole;
        Renderer &renderer = wanted == area ? whole : *bands;
        if (made.isNull() || !renderer.renderInto(image.node(), flipped.mapRect(wanted), made))
            return QImage();
        if (straightToHalves)
            return made;
        QImage halves(wanted.size(), halvesFormat);
        if (halves.isNull())
            return QImage();
        RowBands::run(made.height(), [&](int first, int end) {
            for (int row = first; row < end; ++row)
                HalfFloats::narrow(reinterpret_cast<const float *>(made.constScanLine(row)),
                                   reinterpret_cast<quint16 *>(halves.scanLine(row)), std::ptrdiff_t(made.width()) * 4);
        });
        return halves;
    });
    return layer;
}

void ProcessorScene::add(Layer layer)
{
    m_layers.push_back(std::move(layer));
}

bool ProcessorScene::add(const ProcessorScene &above)
{
    if (m_layers.empty()) {
        m_blending = above.m_blending;
        m_sharpening = above.m_sharpening;
    } else if (above.m_blending != m_blending || m_sharpening || above.m_sharpening) {
        return false;
    }
    m_layers.insert(m_layers.end(), above.m_layers.begin(), above.m_layers.end());
    return true;
}

bool ProcessorScene::transform(const QTransform &transform)
{
    if (m_sharpening)
        return false;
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

bool ProcessorScene::crop(const QRectF &rect)
{
    if (m_sharpening)
        return false;
    for (Layer &layer : m_layers)
        layer.crop = layer.crop ? layer.crop->intersected(rect) : rect;
    return true;
}

bool ProcessorScene::sharpen(double sigma, double intensity)
{
    const bool storedBytes = m_layers.size() == 1 && m_layers.front().picture.format() == QImage::Format_ARGB32_Premultiplied;
    if (m_sharpening || m_layers.empty() || storedBytes)
        return false;
    m_sharpening = Sharpening{SymmetricTaps::gaussian(sigma), float(intensity)};
    return true;
}

bool ProcessorScene::silhouette(const QVector4D &colour)
{
    if (m_sharpening || m_layers.size() != 1 || m_blending != Blending::LinearLight)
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
           || (format == QImage::Format_RGBA32FPx4_Premultiplied && (m_blending == Blending::LinearLight || m_sharpening));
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
        // The part drawn: the picture keeps a band of what is made, for the parts drawn after.
        const QRectF area = extent::intersected(drawnArea(layer), QRectF(rect));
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
        if (made.quadPart)
            made.quadPart = made.quadPart->translated(-origin);
        if (made.quadSide)
            made.quadSide->setZ(made.quadSide->z() + made.quadSide->x() * float(origin.x()) + made.quadSide->y() * float(origin.y()));
        made.made = nullptr;
        drawn.push_back(std::move(made));
    }
    return drawn;
}

bool ProcessorScene::renderValues(const QRect &rect, float *out) const
{
    // Drawn straight into the values, top row first; then turned to run from the lowest row.
    const std::ptrdiff_t rowValues = std::ptrdiff_t(rect.width()) * 4;
    QImage bitmap(reinterpret_cast<uchar *>(out), rect.width(), rect.height(), qsizetype(rowValues * sizeof(float)),
                  QImage::Format_RGBA32FPx4_Premultiplied);
    if (bitmap.isNull() || !renderInto(rect, bitmap))
        return false;
    RowBands::run(rect.height() / 2, [&](int first, int end) {
        for (int row = first; row < end; ++row)
            std::swap_ranges(out + row * rowValues, out + (row + 1) * rowValues, out + (rect.height() - 1 - row) * rowValues);
    });
    return true;
}

bool ProcessorScene::renderInto(const QRect &rect, QImage &bitmap) const
{
    // A sharpened scene draws the lines and columns its blur reaches beyond the rectangle too.
    const int reach = m_sharpening ? m_sharpening->taps.reach() : 0;
    const std::optional<std::vector<Layer>> layers = drawnLayers(rect.adjusted(-reach, -reach, reach, reach));
    if (!layers)
        return false;
    std::vector<ProcessorWarp> warps;
    warps.reserve(layers->size());
    for (const Layer &layer : *layers)
        warps.emplace_back(layer, m_blending);
    if (m_sharpening) {
        renderSharpened(warps, rect, bitmap);
        return true;
    }
    const TransferCurve &encode =
        m_blending == Blending::Encoded ? TransferCurve::unchanged() : TransferCurve::encode();
    const int width = rect.width();
    RowBands::run(rect.height(), [&](int first, int end) {
        std::vector<float> row(size_t(width) * 4);
        for (int line = first; line < end; ++line) {
            // The bitmap's top row is the rectangle's highest.
            drawRow(warps, row.data(), rect.left(), rect.top() + rect.height() - 1 - line, width);
            writeRow(row.data(), width, encode, bitmap, line);
        }
    });
    return true;
}

void ProcessorScene::writeLine(const float *row, int width, QImage &bitmap, int line)
{
    writeRow(row, width, TransferCurve::encode(), bitmap, line);
}

void ProcessorScene::renderSharpened(const std::vector<ProcessorWarp> &warps, const QRect &rect, QImage &bitmap) const
{
    const SymmetricTaps &taps = m_sharpening->taps;
    const float intensity = m_sharpening->intensity;
    const int reach = taps.reach(), width = rect.width(), wide = width + 2 * reach;
    const std::ptrdiff_t wideRow = std::ptrdiff_t(wide) * 4, row = std::ptrdiff_t(width) * 4;
    // Lines go in runs, each drawn with the lines its blur reaches beyond it: a few lines of
    // pixels a core instead of the whole picture in floats.
    constexpr int run = 64;
    RowBands::run(rect.height(), [&](int first, int end) {
        std::vector<float> drawn(size_t(wideRow) * size_t(run + 2 * reach));
        std::vector<float> across(size_t(row) * size_t(run + 2 * reach));
        std::vector<float> sharpened(static_cast<size_t>(row));
        for (int top = first; top < end; top += run) {
            const int lines = std::min(run, end - top);
            for (int index = 0; index < lines + 2 * reach; ++index) {
                const int line = top - reach + index;
                float *pixels = drawn.data() + index * wideRow;
                drawRow(warps, pixels, rect.left() - reach, rect.top() + rect.height() - 1 - line, wide);
                // Sharpened in linear light, as the engine sharpens the export renderer's result.
                if (m_blending == Blending::Encoded)
                    throughCurve(pixels, wide, TransferCurve::decode());
                taps.apply(pixels + reach * 4, across.data() + index * row, row, 4);
            }
            for (int index = 0; index < lines; ++index) {
                taps.apply(across.data() + (index + reach) * row, sharpened.data(), row, row);
                const float *pixels = drawn.data() + (index + reach) * wideRow + reach * 4;
                for (int column = 0; column < width; ++column) {
                    const float *c = pixels + column * 4;
                    float *b = sharpened.data() + column * 4;
                    for (int channel = 0; channel < 3; ++channel)
                        b[channel] = std::clamp(c[channel] + intensity * (c[channel] - b[channel]), 0.0f, c[3]);
                    b[3] = c[3];
                }
                writeRow(sharpened.data(), width, TransferCurve::encode(), bitmap, top + index);
            }
        }
    });
}

}  // namespace platform::imaging
#endif
