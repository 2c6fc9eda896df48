#pragma once

#include "platform/imaging/Image.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace platform::imaging {

// Reading and writing image files: JPEG, PNG, TIFF, GIF and HEIC bitmaps, and the first page of
// a PDF. Every function may be called from any thread. A file that is damaged, cut short or
// larger than maximumPixelCount gives a null image and one warning line, never a crash.
class ImageFile {
public:
    ImageFile() = delete;

    // 16384 by 16384: four bytes a pixel make one gigabyte, beyond which a crafted header could
    // make us allocate whatever it likes.
    static constexpr qint64 maximumPixelCount = qint64(16384) * 16384;

    enum class Format { Jpeg, Png };
    enum class Orientation { Apply, Keep };

    // Whether the file starts as a PDF does.
    static bool isPdf(const QString &path);
    // The first page's size in points; none when the file is no readable PDF.
    static std::optional<QSizeF> pdfPageSize(const QString &path);
    // The first page drawn into a bitmap of that pixel size over a transparent background.
    static QImage renderPdfPage(const QString &path, const QSize &pixelSize);

    // The file's first image (a PDF's first page at one pixel a point). With Orientation::Apply
    // the EXIF orientation is applied, so the bitmap stands as the photo was taken.
    static QImage decode(const QString &path, Orientation orientation = Orientation::Apply);
    // decode(), for a drawing at `wantedAtLeast` pixels (upright when the orientation is
    // applied) or smaller: a JPEG is decoded at the smallest of libjpeg's scales (n/8) that
    // still covers that size on both sides; other formats, and sizes beyond the file's, whole.
    static QImage decode(const QString &path, Orientation orientation, const QSize &wantedAtLeast);
    // decode() as a recipe whose properties are the file's ImageMetadata. With a wanted size,
    // the scaled decode above, scaled up to the extent the whole decode would have.
    static Image decodeRecipe(const QString &path, const QSize &wantedAtLeast = QSize());

    // decodeRecipe() without a wanted size, except for a JPEG whose EXIF orientation leaves its
    // stored pixels upright and whose sides the device's textures take: that is decoded only
    // when first rendered, band by band on a thread of its own while the renderer uploads the
    // bands into one texture it keeps, so no whole bitmap is held. Each renderer (each
    // Context::render) decodes the file anew: for recipes rendered once, such as an export.
    static Image streamedRecipe(const QString &path);

    // The bitmap encoded as JPEG (quality from 0 to 1; below 0 the encoder's default) or PNG,
    // with the orientation and "{TIFF}"/"{Exif}" entries of `properties` embedded; none, with a
    // warning line, when encoding fails.
    static std::optional<QByteArray> encode(const QImage &bitmap, Format format, const QVariantMap &properties = {},
                                            double quality = -1.0);
};

}  // namespace platform::imaging
