#pragma once

// Saving an image (platform::appkit::Image) to files: JPEG, PNG or PDF, replacing an existing
// file or taking the first free numbered name, choosing the best file type, producing upload data
// with its extension, and packing a numbered frame sequence into one HEIC sprite atlas. Every
// save answers the path it wrote, or none after a warning line; none throws. Without overwrite
// an existing file is never replaced.

#include "platform/appkit/Image.h"
#include "platform/imaging/ImageFile.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace Tessarine {

// The file type of a save: JPEG with its quality (0 to 1), PNG or PDF.
struct JpgImageType {
    double quality = 0.9;
};
struct PngImageType {};
struct PdfImageType {};
using ImageType = std::variant<JpgImageType, PngImageType, PdfImageType>;

// The only bitmap property used: the JPEG compression factor.
struct BitmapProperties {
    std::optional<double> compressionFactor;
};

// By the path's extension ("jpg", "png", "pdf"), else under bestSavingExtension(), else as PNG.
std::optional<QString> saveToURL(const platform::appkit::Image &image, const QString &path, bool overwrite);
std::optional<QString> saveJPGToURL(const platform::appkit::Image &image, const QString &path, bool overwrite,
                                    double quality);
std::optional<QString> savePNGToURL(const platform::appkit::Image &image, const QString &path, bool overwrite);
// The image's PDF representation, written atomically; without overwrite next to an existing
// "a.pdf" it goes to "a2.pdf".
std::optional<QString> savePDFToURL(const platform::appkit::Image &image, const QString &path, bool overwrite);
// A bitmap of the image; without overwrite next to an existing "a.png" it goes to "a 2.png".
std::optional<QString> saveBitmapOfType(const platform::appkit::Image &image, platform::imaging::ImageFile::Format type,
                                        const QString &path, bool overwrite, const BitmapProperties &properties = {});
void write(const platform::appkit::Image &image, const QString &path, const ImageType &type, bool overwrite);

// "pdf" for a PDF image, "png" for one with alpha or without a bitmap, else "jpg".
QString bestSavingExtension(const platform::appkit::Image &image);
// The data to send with its extension: PDF, PNG for a bitmap with alpha, else JPEG at 0.85.
std::optional<std::pair<QByteArray, QString>> saveDataAndExtension(const platform::appkit::Image &image);
// The image after a trip through JPEG at the quality; below a scale of 0.9 it is first drawn at
// that many pixels a point.
std::optional<QImage> jpegCGImage(const platform::appkit::Image &image, double quality, double scale);

// Packs the frames numbered from the first frame's file (walk001@2x.png, walk002@2x.png, …) into
// a grid, first frame at the top left, and writes it as HEIC. Answers whether it wrote the atlas.
bool buildSpriteAtlas(const QString &firstFramePath, const QString &targetPath, std::optional<int> digits = {},
                      std::optional<double> outputScale = {}, double compression = 0.8);

}  // namespace Tessarine
