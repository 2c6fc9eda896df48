/*
 * Moves raster images between base64 data URLs, decoded pixels and archive bytes. An image from
 * SVG starts without kept bytes and is compressed when first saved; an image from an archive
 * carries the bytes it was read from, and encode writes those back without another lossy pass.
 * Both readers go through decodedImage, which reports failure as a null image, and they turn that
 * into no image or a CodeError.
 */
#include "Tessarine/vector/VXVectorEmbeddedImage.h"

#include "Tessarine/colour/GeometryCoding.h"
#include "Tessarine/vector/VXLineStyle.h"
#include "Tessarine/vector/VXXMLNode.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace Tessarine {

using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;

namespace {

// The first bytes of every PNG file.
const QByteArray pngSignature = QByteArray::fromHex("89504e470d0a1a0a");

// Only the named format is tried: bytes of another format are no image here. Qt's allocation
// limit refuses images too large to hold.
QImage decodedImage(const QByteArray &bytes, const char *format)
{
    // The buffer is left closed here because QImageReader opens a closed device for reading by
    // itself.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    // Otherwise Qt would probe the content and could accept bytes that do not match the declared
    // format.
    reader.setAutoDetectImageFormat(false);
    // Orientation stored in the metadata is not applied, so pixels and size stay as they are in
    // the file.
    reader.setAutoTransform(false);
    return reader.read();
}

// Compresses into memory; an empty result means failure, and encode turns it into a CodeError. A
// quality of -1 leaves the choice to Qt's default.
QByteArray encodedImage(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // Bytes written before the failure are dropped, so a caller cannot mistake a truncated image
    // for a complete one.
    if (!writer.write(image))
        return {};
    return bytes;
}

}  // namespace

VXVectorEmbeddedImage::CodeError::CodeError(Case errorCase, bool triedPNG)
    : std::runtime_error(errorCase == Case::imageCannotBeDecoded ? "imageCannotBeDecoded" : "imageDataCannotBeCreated"),
      m_case(errorCase),
      m_triedPNG(triedPNG)
{
}

std::optional<VXVectorEmbeddedImage> VXVectorEmbeddedImage::fromSVG(const VXXMLNode &svgNode)
{
    const auto reference = svgNode.attribute(QStringLiteral("xlink:href"));
    if (svgNode.name() != QLatin1String("image") || !reference)
        return std::nullopt;
    // "data:image/png;base64,AAAA" splits into the media type and "AAAA". The base64 alphabet has
    // no comma, so the payload is never cut; pieces after a further comma are ignored.
    const QStringList pieces = reference->split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    // A character outside Latin-1 becomes "?" in the conversion, which is not base64 either, so
    // such text is refused as well.
    const auto decoded =
        QByteArray::fromBase64Encoding(pieces[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // The prefix must match exactly, so "data:image/jpg;base64" is refused. The chosen name also
    // fixes the one decoder that is tried.
    const char *format = nullptr;
    if (pieces[0] == QLatin1String("data:image/jpeg;base64"))
        format = "JPEG";
    else if (pieces[0] == QLatin1String("data:image/png;base64"))
        format = "PNG";
    if (!format)
        return std::nullopt;
    const QImage image = decodedImage(*decoded, format);
    if (image.isNull())
        return std::nullopt;
    const auto width = svgNode.attribute(QStringLiteral("width"));
    const auto height = svgNode.attribute(QStringLiteral("height"));
    const auto nominalWidth = width ? plainNumber(QStringView(*width)) : std::nullopt;
    const auto nominalHeight = height ? plainNumber(QStringView(*height)) : std::nullopt;
    // Both numbers are needed: an image of 200 by 100 pixels with just width="40" keeps the size
    // 200 by 100.
    const QSizeF size = nominalWidth && nominalHeight ? QSizeF(*nominalWidth, *nominalHeight) : QSizeF(image.size());
    // The source bytes are not kept, so the first save encodes the pixels anew, in a format chosen
    // by alpha and not by the original media type.
    return VXVectorEmbeddedImage{size, image, std::nullopt};
}

void VXVectorEmbeddedImage::encode(ArchiveEncoder &encoder) const
{
    GeometryCoding::encodeSize(encoder, QStringLiteral("size"), size);
    // Kept bytes take precedence over the pixels, so code that replaces image must also clear
    // data, or the old picture would be saved.
    if (data) {
        // Kept bytes go under the key of their own format: an opaque image read from PNG bytes
        // would not read back from "jpg".
        encoder.encodeData(data->startsWith(pngSignature) ? QStringLiteral("png") : QStringLiteral("jpg"), *data);
        return;
    }
    // This asks about the pixel format, not the content: a fully opaque picture in a format with
    // alpha is still written as PNG.
    const bool hasAlpha = image.hasAlphaChannel();
    const QByteArray bytes = hasAlpha ? encodedImage(image, "PNG", -1) : encodedImage(image, "JPEG", 90);
    if (bytes.isEmpty())
        throw CodeError(CodeError::Case::imageDataCannotBeCreated, hasAlpha);
    encoder.encodeData(hasAlpha ? QStringLiteral("png") : QStringLiteral("jpg"), bytes);
}

VXVectorEmbeddedImage VXVectorEmbeddedImage::decode(const ArchiveDecoder &decoder)
{
    const QSizeF size = GeometryCoding::decodeSize(decoder, QStringLiteral("size"));
    // JPEG bytes that do not decode are not an error yet; reading goes on to "png".
    if (const auto jpeg = decoder.decodeDataIfPresent(QStringLiteral("jpg"))) {
        const QImage image = decodedImage(*jpeg, "JPEG");
        if (!image.isNull())
            return VXVectorEmbeddedImage{size, image, jpeg};
    }
    // The last chance, so the key is required here: if it is missing, the archive's error is
    // thrown, and bytes that do not decode raise the CodeError below.
    const QByteArray png = decoder.decodeData(QStringLiteral("png"));
    const QImage image = decodedImage(png, "PNG");
    if (image.isNull())
        throw CodeError(CodeError::Case::imageCannotBeDecoded);
    return VXVectorEmbeddedImage{size, image, png};
}

}  // namespace Tessarine
