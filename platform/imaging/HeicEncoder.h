#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace platform::imaging {

// Encodes bitmaps as HEIC through libheif's HEVC encoder, in memory. Alpha is kept when the
// bitmap has it. Safe to call from any thread; each call has its own encoder.
class HeicEncoder {
public:
    HeicEncoder() = delete;

    // Whether libheif found an HEVC encoder on this system.
    static bool isAvailable();
    // The bitmap as HEIC data at the quality (0 to 1, clamped); none, with a warning line, when
    // the bitmap is empty or there is no encoder or it fails.
    static std::optional<QByteArray> encode(const QImage &bitmap, double quality);
};

}  // namespace platform::imaging
