#include "platform/imaging/ImageFile.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"
#include "platform/imaging/FreshPages.h"
#include "platform/imaging/HeifLibrary.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/JpegDecoder.h"
#include "platform/imaging/JpegFileNode.h"
#include "platform/imaging/LargeBitmap.h"
#include "platform/imaging/ParallelJpegDecoder.h"
#include "platform/imaging/PngTransparencyColourReader.h"
#include "platform/imaging/TextureSide.h"
#include "platform/imaging/UncompressedTiffReader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPdfDocument>
#include <QPainter>
#include <QThread>
#include <QTransform>

#include <cmath>
#include <memory>
#include <mutex>

namespace platform::imaging {

using platform::foundation::Log;

namespace {

constexpr int megabyte = 1024 * 1024;

// The file's first bytes; empty, with the reason, when it is no regular file or cannot be read.
// Every decode starts here, so that a named pipe or a device is refused before a reader that
// opens the file by its path would wait on it or read it forever.
QByteArray head(const QString &path, qint64 length, QString *reason = nullptr)
{
    QFile file(path);
    if (!platform::foundation::RegularFile::open(file, reason))
        return {};
    const QByteArray start = file.read(length);
    if (start.isEmpty() && reason)
        *reason = QStringLiteral("the file is empty");
    return start;
}

bool tooLarge(qint64 width, qint64 height)
{
    return width <= 0 || height <= 0 || width * height > ImageFile::maximumPixelCount;
}

void warnUnreadable(const QString &path, const QString &reason)
{
    Log::warning(QStringLiteral("Could not read the image %1: %2").arg(path, reason));
}

bool isHeif(const QByteArray &start)
{
    if (start.size() < 12 || start.mid(4, 4) != "ftyp")
        return false;
    const QByteArray brand = start.mid(8, 4);
    return brand == "heic" || brand == "heix" || brand == "mif1" || brand == "msf1" || brand == "heim"
        || brand == "heis" || brand == "avif";
}

QImage decodeHeif(const QString &path)
{
    const HeifLibrary *heif = HeifLibrary::get();
    if (!heif) {
        warnUnreadable(path, QStringLiteral("no HEIF library"));
        return {};
    }
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif->heif_context_alloc(), heif->heif_context_free);
    heif_error error = heif->heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr);
    if (error.code != heif_error_Ok) {
        warnUnreadable(path, QString::fromUtf8(error.message));
        return {};
    }
    heif_image_handle *rawHandle = nullptr;
    error = heif->heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (error.code != heif_error_Ok) {
        warnUnreadable(path, QString::fromUtf8(error.message));
        return {};
    }
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle, heif->heif_image_handle_release);
    if (tooLarge(heif->heif_image_handle_get_width(rawHandle), heif->heif_image_handle_get_height(rawHandle))) {
        warnUnreadable(path, QStringLiteral("too many pixels"));
        return {};
    }
    heif_image *rawImage = nullptr;
    error = heif->heif_decode_image(rawHandle, &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
    if (error.code != heif_error_Ok) {
        warnUnreadable(path, QString::fromUtf8(error.message));
        return {};
    }
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, heif->heif_image_release);
    const int width = heif->heif_image_get_width(rawImage, heif_channel_interleaved);
    const int height = heif->heif_image_get_height(rawImage, heif_channel_interleaved);
    int stride = 0;
    const uint8_t *pixels = heif->heif_image_get_plane_readonly(rawImage, heif_channel_interleaved, &stride);
    if (!pixels || tooLarge(width, height)) {
        warnUnreadable(path, QStringLiteral("no pixels"));
        return {};
    }
    // The wrapper does not own the pixels: copy before libheif frees them.
    return QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
}

QImage decodeJpeg(const QString &path, const QSize &wantedAtLeast, QSize *stored)
{
    JpegDecoder decoder(path);
    decoder.setWantedSize(wantedAtLeast);
    *stored = decoder.storedSize();
    QImage image = decoder.isValid() ? largeBitmap(decoder.outputSize(), decoder.outputFormat()) : QImage();
    if (decoder.isValid() && image.isNull()) {
        warnUnreadable(path, QStringLiteral("no memory for %1 by %2 pixels")
                                         .arg(decoder.outputSize().width())
                                         .arg(decoder.outputSize().height()));
        return {};
    }
    // At full scale a file with restart markers decodes in stripes on several threads.
    if (decoder.outputSize() == decoder.storedSize()
        && ParallelJpegDecoder::decodeInto(decoder.contents(), image, QThread::idealThreadCount()))
        return image;
    // Decoded on one thread: the bitmap's pages are brought in beside it.
    const FreshPages pages(image.bits(), size_t(image.sizeInBytes()));
    if (decoder.readRows(image) != image.height() || !decoder.isValid()) {
        warnUnreadable(path, decoder.errorString());
        return {};
    }
    return image;
}

QImage decodeWithReader(const QString &path, ImageFile::Orientation orientation)
{
    QImageReader reader(path);
    reader.setAutoTransform(orientation == ImageFile::Orientation::Apply);
    const QSize size = reader.size();
    if (size.isValid() && tooLarge(size.width(), size.height())) {
        warnUnreadable(path, QStringLiteral("%1 by %2 pixels is more than allowed").arg(size.width()).arg(size.height()));
        return {};
    }
    // Read into memory of our own when the reader says what it will give and Qt's allocation
    // limit allows it; the reader makes its own bitmap, or refuses, otherwise.
    const QImage::Format format = reader.imageFormat();
    const qint64 limit = qint64(QImageReader::allocationLimit()) * megabyte;
    const bool allowed = size.isValid() && format != QImage::Format_Invalid
        && (limit == 0
            || qint64(size.width()) * size.height() * QImage::toPixelFormat(format).bitsPerPixel() / 8 <= limit);
    QImage image = allowed ? largeBitmap(size, format) : QImage();
    // Qt's readers decode on one thread: the bitmap's pages are brought in beside it.
    const FreshPages pages(image.bits(), size_t(image.sizeInBytes()));
    if (!reader.read(&image)) {
        warnUnreadable(path, reader.errorString());
        return {};
    }
    return image;
}

// Exif orientation n names how the stored pixels must be turned to stand upright; Qt's rotations
// are clockwise on screen.
QImage applyOrientation(const QImage &image, int orientation)
{
    const auto turned = [](const QImage &source, qreal degrees) { return source.transformed(QTransform().rotate(degrees)); };
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return turned(image, 180);
    case 4: return image.mirrored(false, true);
    case 5: return turned(image.mirrored(true, false), 270);
    case 6: return turned(image, 90);
    case 7: return turned(image.mirrored(true, false), 90);
    case 8: return turned(image, 270);
    default: return image;
    }
}

// The first page at one pixel a point.
QImage decodePdf(const QString &path)
{
    const auto size = ImageFile::pdfPageSize(path);
    if (!size) {
        warnUnreadable(path, QStringLiteral("not a readable PDF"));
        return {};
    }
    return ImageFile::renderPdfPage(path, QSize(int(std::lround(size->width())), int(std::lround(size->height()))));
}

// ImageFile::decode(), telling in `whole` the size the whole decode would have; `known` are the
// file's properties when the caller has read them already.
QImage decodeScaled(const QString &path, ImageFile::Orientation orientation, const QSize &wantedAtLeast, QSize *whole,
                    const std::optional<QVariantMap> *known = nullptr)
{
    // Qt's own allocation limit would refuse large photos below ours.
    static std::once_flag once;
    std::call_once(once, [] {
        QImageReader::setAllocationLimit(int(ImageFile::maximumPixelCount * 4 / megabyte) + 1);
    });
    QString unreadable;
    const QByteArray start = head(path, 16, &unreadable);
    if (start.isEmpty()) {
        warnUnreadable(path, unreadable);
        return {};
    }
    // libheif turns the pixels as the file's own transformation boxes say; the EXIF orientation
    // of a HEIC file restates those and must not be applied a second time.
    const bool pdf = start.startsWith("%PDF-");
    if (pdf || isHeif(start)) {
        QImage image = pdf ? decodePdf(path) : decodeHeif(path);
        if (whole)
            *whole = image.size();
        return image;
    }
    // Turned by the EXIF entry through Exiv2, which reads it for TIFF and PNG as well as JPEG.
    // A scaled decode needs it first: turned a quarter, the wanted size is stored across.
    std::optional<int> turn;
    const auto storedTurn = [&path, known] {
        const auto properties = known ? *known : ImageMetadata::read(path);
        return properties ? properties->value(ImageProperty::orientation).toInt() : 1;
    };
    QSize wantedStored = wantedAtLeast;
    if (orientation == ImageFile::Orientation::Apply && !wantedAtLeast.isEmpty()) {
        turn = storedTurn();
        if (*turn >= 5 && *turn <= 8)
            wantedStored.transpose();
    }
    QImage image;
    QSize stored;
    if (JpegDecoder::isJpeg(start)) {
        image = decodeJpeg(path, wantedStored, &stored);
    } else {
        std::optional<QImage> decoded;
        if (start.startsWith("\x89PNG"))
            decoded = PngTransparencyColourReader::read(path, ImageFile::maximumPixelCount);
        else if (start.startsWith("II") || start.startsWith("MM"))
            decoded = UncompressedTiffReader::read(path, ImageFile::maximumPixelCount);
        image = decoded ? *decoded : decodeWithReader(path, ImageFile::Orientation::Keep);
        stored = image.size();
    }
    if (!image.isNull() && orientation == ImageFile::Orientation::Apply) {
        if (!turn)
            turn = storedTurn();
        if (*turn >= 5 && *turn <= 8)
            stored.transpose();
        image = applyOrientation(image, *turn);
    }
    if (whole)
        *whole = stored;
    return image;
}

}  // namespace

bool ImageFile::isPdf(const QString &path)
{
    return head(path, 5) == "%PDF-";
}

std::optional<QSizeF> ImageFile::pdfPageSize(const QString &path)
{
    if (!platform::foundation::RegularFile::isRegular(path))
        return std::nullopt;
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return std::nullopt;
    return document.pagePointSize(0);
}

QImage ImageFile::renderPdfPage(const QString &path, const QSize &pixelSize)
{
    if (tooLarge(pixelSize.width(), pixelSize.height())) {
        warnUnreadable(path, QStringLiteral("the page is too large to draw"));
        return {};
    }
    QString reason;
    if (!platform::foundation::RegularFile::isRegular(path, &reason)) {
        warnUnreadable(path, reason);
        return {};
    }
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1) {
        warnUnreadable(path, QStringLiteral("not a readable PDF"));
        return {};
    }
    QImage page = document.render(0, pixelSize);
    if (page.isNull())
        warnUnreadable(path, QStringLiteral("the page could not be drawn"));
    return page;
}

QImage ImageFile::decode(const QString &path, Orientation orientation)
{
    return decode(path, orientation, QSize());
}

QImage ImageFile::decode(const QString &path, Orientation orientation, const QSize &wantedAtLeast)
{
    return decodeScaled(path, orientation, wantedAtLeast, nullptr);
}

namespace {

// ImageFile::decodeRecipe() with the file's properties read once.
Image recipeWithProperties(const QString &path, const QSize &wantedAtLeast, const std::optional<QVariantMap> &properties)
{
    QSize whole;
    const QImage bitmap = decodeScaled(path, ImageFile::Orientation::Apply, wantedAtLeast, &whole, &properties);
    if (bitmap.isNull())
        return {};
    Image image = Image::fromBitmap(bitmap);
    // Decoded smaller: scaled up to stand where the whole decode would.
    if (bitmap.size() != whole)
        image = image.transformed(QTransform::fromScale(double(whole.width()) / bitmap.width(),
                                                        double(whole.height()) / bitmap.height()));
    return image.withProperties(properties.value_or(QVariantMap()));
}

}  // namespace

Image ImageFile::decodeRecipe(const QString &path, const QSize &wantedAtLeast)
{
    return recipeWithProperties(path, wantedAtLeast, ImageMetadata::read(path));
}

Image ImageFile::streamedRecipe(const QString &path)
{
    const std::optional<QVariantMap> properties = ImageMetadata::read(path);
    const int turn = properties ? properties->value(ImageProperty::orientation).toInt() : 0;
    if (JpegDecoder::isJpeg(head(path, 16)) && turn <= 1) {
        const JpegDecoder header(path);
        const QSize size = header.storedSize();
        if (header.isValid() && !size.isEmpty() && fitsOneTexture(size))
            return Image(std::make_shared<JpegFileNode>(path, size)).withProperties(properties.value_or(QVariantMap()));
    }
    return recipeWithProperties(path, QSize(), properties);
}

std::optional<QByteArray> ImageFile::encode(const QImage &bitmap, Format format, const QVariantMap &properties,
                                            double quality)
{
    if (bitmap.isNull()) {
        Log::warning(QStringLiteral("Could not encode an empty image"));
        return std::nullopt;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == Format::Jpeg ? "jpeg" : "png");
    if (format == Format::Jpeg && quality >= 0.0)
        writer.setQuality(int(std::lround(std::min(quality, 1.0) * 100.0)));
    // JPEG has no alpha: flatten onto white rather than let the dropped alpha leave black.
    QImage source = bitmap;
    if (format == Format::Jpeg && bitmap.hasAlphaChannel()) {
        source = QImage(bitmap.size(), QImage::Format_RGB32);
        source.fill(Qt::white);
        QPainter painter(&source);
        painter.drawImage(0, 0, bitmap);
    }
    if (!writer.write(source)) {
        Log::warning(QStringLiteral("Could not encode the image: %1").arg(writer.errorString()));
        return std::nullopt;
    }
    buffer.close();
    if (!properties.isEmpty() && !ImageMetadata::embed(data, properties))
        return std::nullopt;
    return data;
}

}  // namespace platform::imaging
