#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <optional>
#include <stdexcept>

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

class VXXMLNode;

// A raster image carried inside a vector document: read only from a base64 data URL of a JPEG
// or PNG image (no file or network location is ever followed), kept by the definitions under
// its id, and saved as encoded image bytes under a key that names the format.
struct VXVectorEmbeddedImage {
    // Why coding failed; a plain error value without a message of its own.
    class CodeError : public std::runtime_error {
    public:
        enum class Case { imageDataCannotBeCreated, imageCannotBeDecoded };

        CodeError(Case errorCase, bool triedPNG = false);
        Case errorCase() const { return m_case; }
        // For imageDataCannotBeCreated: whether PNG (an image with alpha) was tried, not JPEG.
        bool triedPNG() const { return m_triedPNG; }

    private:
        Case m_case;
        bool m_triedPNG;
    };

    // The nominal size in document units.
    QSizeF size;
    // The decoded pixels; never null in an image that exists.
    QImage image;
    // The bytes the image was decoded from when it came from a save form; kept so that saving
    // again writes them unchanged.
    std::optional<QByteArray> data;

    // The image of an "image" element whose "xlink:href" is "data:image/jpeg;base64,..." or
    // "data:image/png;base64,..." (strict base64: no blanks or line breaks). Its size is the
    // element's "width" and "height" when both are plain numbers, else the pixel size. None for
    // anything else.
    static std::optional<VXVectorEmbeddedImage> fromSVG(const VXXMLNode &svgNode);

    // The coded form: "size" [width, height], then the bytes: kept bytes unchanged under the
    // key of their format, new ones as PNG under "png" for an image with alpha, else as JPEG at
    // quality 0.9 under "jpg".
    // Throws CodeError when no bytes can be made, ArchiveError for what the archive refuses.
    void encode(platform::foundation::ArchiveEncoder &encoder) const;
    // Reads "size", then "jpg" when present and decodable, else "png". Throws CodeError when
    // the bytes are no image, ArchiveError for a missing or mistyped key.
    static VXVectorEmbeddedImage decode(const platform::foundation::ArchiveDecoder &decoder);
};

}  // namespace Tessarine
