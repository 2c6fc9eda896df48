#include "platform/imaging/PngTransparencyColourReader.h"

#include "platform/foundation/Log.h"
#include "platform/imaging/LargeBitmap.h"

#include <png.h>

#include <QFile>
#include <QSysInfo>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace platform::imaging {

using platform::foundation::Log;

namespace {

enum class Outcome { notThisKind, read, failed };

// libpng reports errors by a long jump back into the function that set it up, so that function
// keeps only plain data and pointers whose lifetimes began before the jump point; the file and
// the libpng structures are released by the caller.
struct Decoding {
    png_structp png = nullptr;
    png_infop info = nullptr;
    QImage *image = nullptr;
    std::vector<png_bytep> *rows = nullptr;
    qint64 maximumPixelCount = 0;
    const char *failure = "the file is damaged or cut short";
};

void warningHandler(png_structp, png_const_charp)
{
    // Warnings about ancillary chunks do not change the pixels.
}

Outcome decode(Decoding &d)
{
    if (setjmp(png_jmpbuf(d.png)))
        return Outcome::failed;
    png_read_info(d.png, d.info);
    if (png_get_bit_depth(d.png, d.info) != 16 || png_get_color_type(d.png, d.info) != PNG_COLOR_TYPE_RGB
        || !png_get_valid(d.png, d.info, PNG_INFO_tRNS))
        return Outcome::notThisKind;
    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    if (width == 0 || height == 0 || qint64(width) * qint64(height) > d.maximumPixelCount) {
        d.failure = "too many pixels";
        return Outcome::failed;
    }
    // The transparency colour becomes an alpha channel; 16-bit samples are stored big-endian in
    // the file and in host order in the bitmap.
    png_set_tRNS_to_alpha(d.png);
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_swap(d.png);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != png_size_t(width) * 8) {
        d.failure = "unexpected row layout";
        return Outcome::failed;
    }
    *d.image = largeBitmap(QSize(int(width), int(height)), QImage::Format_RGBA64);
    if (d.image->isNull()) {
        d.failure = "no memory for the bitmap";
        return Outcome::failed;
    }
    d.rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*d.rows)[y] = d.image->scanLine(int(y));
    png_read_image(d.png, d.rows->data());
    png_read_end(d.png, nullptr);
    return Outcome::read;
}

bool startsAsPng(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray signature = file.read(8);
    return signature.size() == 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(signature.constData()), 0, 8) == 0;
}

}  // namespace

std::optional<QImage> PngTransparencyColourReader::read(const QString &path, qint64 maximumPixelCount)
{
    if (!startsAsPng(path))
        return std::nullopt;
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return std::nullopt;
    QImage image;
    std::vector<png_bytep> rows;
    Decoding d;
    d.image = &image;
    d.rows = &rows;
    d.maximumPixelCount = maximumPixelCount;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, warningHandler);
    d.info = d.png ? png_create_info_struct(d.png) : nullptr;
    Outcome outcome = Outcome::failed;
    if (d.png && d.info) {
        png_init_io(d.png, file);
        outcome = decode(d);
    } else {
        d.failure = "no memory for the decoder";
    }
    png_destroy_read_struct(d.png ? &d.png : nullptr, d.info ? &d.info : nullptr, nullptr);
    std::fclose(file);
    switch (outcome) {
    case Outcome::notThisKind: return std::nullopt;
    case Outcome::read: return image;
    case Outcome::failed: break;
    }
    Log::warning(QStringLiteral("Could not read the image %1: %2").arg(path, QString::fromLatin1(d.failure)));
    return QImage();
}

}  // namespace platform::imaging
