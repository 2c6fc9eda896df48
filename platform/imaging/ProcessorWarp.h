#pragma once

#include "platform/imaging/ProcessorScene.h"

#include <QPoint>

#include <array>
#include <optional>

namespace platform::imaging {

class TransferCurve;

// One layer of a processor scene drawn over the pixels of a row: each pixel's centre mapped into
// the picture, read there by bilinear interpolation (with the picture's edges as the layer says)
// and laid source over onto what the row holds. The row holds premultiplied RGBA floats in the
// scene's values.
class ProcessorWarp {
public:
    ProcessorWarp(const ProcessorScene::Layer &layer, ProcessorScene::Blending blending);

    // `count` pixels from working-space pixel (x, y) to the right.
    void drawOver(float *row, int x, int y, int count) const;
    // Of those pixels, the columns (first and end) the layer draws wholly opaque, hiding what
    // lies under it: an opaque picture's own pixels where it is moved by whole pixels; none
    // (first = end) where the layer cannot tell at once.
    std::pair<int, int> opaqueSpan(int x, int y, int count) const;

private:
    // How a picture's stored pixels become the scene's values.
    enum class Reading {
        Colour,          // no picture: the colour
        Bytes,           // opaque 8-bit pixels, each channel through a table of 256
        BytesPerTexel,   // 8-bit premultiplied, each texel through the curve before filtering
        BytesFiltered,   // 8-bit premultiplied, filtered as stored, then through the curve
        Floats,          // floats or half floats, each texel through the curve where there is one
    };

    std::array<float, 4> texel(int column, int row) const;
    // The table of opaque 8-bit values for the SIMD reading; none where each is its level / 255.
    const float *byteValues() const;
    // The premultiplied 8-bit picture read at (s, t), texel centres at whole numbers, as stored.
    std::array<float, 4> filteredBytes(float s, float t, float coverage) const;
    // The picture's alpha read at (s, t), texel centres at whole numbers, as its reading filters.
    float alphaAt(float s, float t) const;
    // The columns of the row that may be drawn: first and end.
    std::pair<int, int> span(int x, double centreY, int count) const;

    ProcessorScene::Layer m_layer;
    // The layer's map as the device holds it, in floats: m11, m12, m13, m21, m22, m23, dx, dy, m33.
    std::array<float, 9> m_map{};
    // Where the map only moves the picture by whole pixels: by how much (its dx and dy).
    std::optional<QPoint> m_wholePixels;
    // The part of the picture a quad shows: left, top, right, bottom, and the side of a line it
    // shows (x, y, z: where x s + y t + z is not negative).
    std::array<float, 7> m_shown{};
    Reading m_reading = Reading::Colour;
    // Opaque 8-bit channel values, as the scene's values.
    std::array<float, 256> m_byteValues{};
    // Whether each of those is its level / 255, as encoded values are.
    bool m_levelsAsValues = false;
    // The curve taking encoded (or working-space) values to the scene's; none where they are its.
    const TransferCurve *m_curve = nullptr;
    // Premultiplied 8-bit levels through the curve, by alpha * 256 + level, for a picture moved
    // by whole pixels.
    const float *m_premultipliedLevels = nullptr;
    // Floats stored as half floats.
    bool m_halves = false;
    std::array<float, 4> m_colour{};
    const uchar *m_pixels = nullptr;
    qsizetype m_bytesPerLine = 0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace platform::imaging
