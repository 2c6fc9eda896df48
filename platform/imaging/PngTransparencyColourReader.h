#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace platform::imaging {

// Reads the one kind of PNG file that Qt's PNG reader decodes wrongly: 16-bit RGB with a
// transparency colour (a tRNS chunk), whose pixels come out shifted into the wrong channels.
// This reader decodes it through libpng into a 16-bit RGBA bitmap in which exactly the pixels of
// the transparency colour (compared at 16 bits) are transparent. Safe on any thread.
class PngTransparencyColourReader {
public:
    PngTransparencyColourReader() = delete;

    // None when the file is not a PNG of that kind (any other file is for Qt's reader). For such
    // a file: its image, or a null image with one warning line when it is damaged, cut short or
    // has more than `maximumPixelCount` pixels.
    static std::optional<QImage> read(const QString &path, qint64 maximumPixelCount);
};

}  // namespace platform::imaging
