#pragma once

#include <QRgb>
#include <QtGlobal>

#include <algorithm>
#include <array>

namespace platform::imaging {

// A premultiplied 8-bit picture (ARGB32_Premultiplied words, rows `bytesPerLine` bytes apart)
// read at (s, t), texel centres at whole numbers, as the device filters 8-bit texels: the place
// held to 1/256 of a texel, each step between two texels rounded to a whole level. Red, green,
// blue and alpha as stored, over 255; the texels right of and below a read are held within the
// last column and row.
inline std::array<float, 4> filteredEightBitTexels(const uchar *pixels, qsizetype bytesPerLine, int lastColumn,
                                                   int lastRow, float s, float t)
{
    const int fixedS = int(s * 256 + 0.5f), fixedT = int(t * 256 + 0.5f);
    const int left = fixedS >> 8, top = fixedT >> 8, across = fixedS & 255, down = fixedT & 255;
    const auto pixel = [&](int column, int row) {
        return reinterpret_cast<const QRgb *>(pixels + qsizetype(row) * bytesPerLine)[column];
    };
    // On a texel's centre (a picture moved by whole pixels) the read is the texel.
    if (across == 0 && down == 0) {
        const QRgb p = pixel(left, top);
        return {float(qRed(p)) / 255, float(qGreen(p)) / 255, float(qBlue(p)) / 255, float(qAlpha(p)) / 255};
    }
    const int right = std::min(left + 1, lastColumn), bottom = std::min(top + 1, lastRow);
    const QRgb a = pixel(left, top), b = pixel(right, top), c = pixel(left, bottom), d = pixel(right, bottom);
    const auto between = [](int from, int to, int weight) { return from + (((to - from) * weight + 128) >> 8); };
    std::array<float, 4> read;
    for (int channel = 0; channel < 4; ++channel) {
        const int shift = channel == 3 ? 24 : 16 - 8 * channel;
        const auto value = [&](QRgb p) { return int((p >> shift) & 0xff); };
        const int upper = between(value(a), value(b), across), lower = between(value(c), value(d), across);
        read[size_t(channel)] = float(between(upper, lower, down)) / 255;
    }
    return read;
}

}  // namespace platform::imaging
