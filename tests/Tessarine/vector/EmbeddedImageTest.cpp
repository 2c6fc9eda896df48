/*
 * Checks how images embedded in SVG as data URLs are read, and how they are saved to and restored
 * from an archive. Small test pictures are generated in memory, encoded as PNG or JPEG and wrapped
 * into image elements or value maps. Reading from SVG gives pixels and a nominal size but keeps no
 * source bytes, whereas decoding from an archive keeps them, so that saving again repeats them
 * exactly. The last test covers forms and images that cannot be decoded or encoded, and which
 * error each one raises.
 */
#include "Tessarine/vector/VXVectorEmbeddedImage.h"
#include "Tessarine/vector/VXXMLNode.h"

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"

#include <gtest/gtest.h>

#include <QBuffer>

using namespace Tessarine;
using platform::foundation::ArchiveDecoder;
using platform::foundation::ArchiveEncoder;
using platform::foundation::ArchiveError;

namespace {

// The buffer writes straight into the local array, so no file is needed.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Only the ARGB32 picture is translucent, with alpha 100; other formats are filled opaque. The
// format passed in therefore decides whether a saved image needs PNG or can be JPEG.
QImage pixels(QImage::Format format)
{
    QImage image(4, 3, format);
    image.fill(QColor(0, 128, 255, format == QImage::Format_ARGB32 ? 100 : 255));
    return image;
}

// Works on a copy of the extra attributes and adds the reference last.
VXXMLNode imageElement(const QString &reference, const VXXMLNode::Attributes &more = {})
{
    VXXMLNode::Attributes attributes = more;
    attributes.insert(QStringLiteral("xlink:href"), reference);
    return VXXMLNode(QStringLiteral("image"), attributes, std::nullopt);
}

QString dataURL(const QString &mediaType, const QByteArray &bytes)
{
    return QStringLiteral("data:%1;base64,").arg(mediaType) + QString::fromLatin1(bytes.toBase64());
}

// Lets the error of a failed encoding pass through to the caller, which the null image test relies
// on.
QVariantMap saved(const VXVectorEmbeddedImage &image)
{
    ArchiveEncoder encoder;
    image.encode(encoder);
    return encoder.values();
}

}  // namespace

TEST(EmbeddedImageTest, ReadsOnlyBase64JPEGAndPNGDataURLs)
{
    const QByteArray png = encoded(pixels(QImage::Format_ARGB32), "PNG");
    const QByteArray jpeg = encoded(pixels(QImage::Format_RGB32), "JPEG");
    QString wrapped = dataURL(QStringLiteral("image/png"), png);
    // The prefix "data:image/png;base64," is 22 characters long, so position 40 falls inside the
    // encoded bytes and not in the header.
    wrapped.insert(40, QLatin1Char('\n'));
    struct Case {
        // An absent size means that no image may come out of the element.
        const char *what;
        VXXMLNode element;
        std::optional<QSizeF> size;
    };
    const QString pngURL = dataURL(QStringLiteral("image/png"), png);
    // A nominal size counts only when width and height are both plain numbers; with the width
    // alone or with "40px" the pixel size of 4 by 3 is used. The media type has to be written in
    // lower case and agree with the bytes, so PNG bytes announced as JPEG give no image.
    const Case cases[] = {
        {"png at its pixel size", imageElement(pngURL), QSizeF(4, 3)},
        {"jpeg", imageElement(dataURL(QStringLiteral("image/jpeg"), jpeg)), QSizeF(4, 3)},
        {"nominal size", imageElement(pngURL, {{QStringLiteral("width"), QStringLiteral("40")}, {QStringLiteral("height"), QStringLiteral("30")}}),
         QSizeF(40, 30)},
        {"width alone", imageElement(pngURL, {{QStringLiteral("width"), QStringLiteral("40")}}), QSizeF(4, 3)},
        {"size with units", imageElement(pngURL, {{QStringLiteral("width"), QStringLiteral("40px")}, {QStringLiteral("height"), QStringLiteral("30")}}),
         QSizeF(4, 3)},
        {"line break in the base64", imageElement(wrapped), std::nullopt},
        {"gif media type", imageElement(dataURL(QStringLiteral("image/gif"), png)), std::nullopt},
        {"media type in capitals", imageElement(dataURL(QStringLiteral("image/PNG"), png)), std::nullopt},
        {"png bytes named jpeg", imageElement(dataURL(QStringLiteral("image/jpeg"), png)), std::nullopt},
        {"no comma", imageElement(QStringLiteral("data:image/png;base64")), std::nullopt},
        {"a file", imageElement(QStringLiteral("file:///etc/passwd")), std::nullopt},
        {"not an image element", VXXMLNode(QStringLiteral("use"), {{QStringLiteral("xlink:href"), pngURL}}, std::nullopt), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = VXVectorEmbeddedImage::fromSVG(c.element);
        // Stops here on a mismatch, since the expected size is dereferenced below.
        ASSERT_EQ(bool(image), bool(c.size));
        if (image) {
            EXPECT_EQ(image->size, *c.size);
            // The nominal size does not resample anything: an image shown at 40 by 30 still holds
            // 4 by 3 pixels.
            EXPECT_EQ(image->image.size(), QSize(4, 3));
            EXPECT_FALSE(image->data) << "saving encodes afresh";
        }
    }
}

TEST(EmbeddedImageTest, SavesByAlphaAndKeepsTheBytesItWasReadFrom)
{
    // Without source bytes, saving has to encode the pixels, and the alpha channel then selects
    // the key.
    const VXVectorEmbeddedImage withAlpha{QSizeF(8, 6), pixels(QImage::Format_ARGB32), std::nullopt};
    const QVariantMap pngForm = saved(withAlpha);
    EXPECT_TRUE(pngForm.contains(QStringLiteral("png")));
    EXPECT_FALSE(pngForm.contains(QStringLiteral("jpg")));

    const VXVectorEmbeddedImage opaque{QSizeF(8, 6), pixels(QImage::Format_RGB32), std::nullopt};
    const QVariantMap jpegForm = saved(opaque);
    // The form is decoded next, so going on without the JPEG bytes would make no sense.
    ASSERT_TRUE(jpegForm.contains(QStringLiteral("jpg")));
    const VXVectorEmbeddedImage read = VXVectorEmbeddedImage::decode(ArchiveDecoder(jpegForm));
    EXPECT_EQ(read.size, QSizeF(8, 6));
    // The bytes are kept as read. JPEG loses detail with each encoding, so encoding the pixels
    // again could change the picture on every save.
    EXPECT_EQ(read.data, jpegForm.value(QStringLiteral("jpg")).toByteArray());
    EXPECT_EQ(saved(read), jpegForm) << "saving again writes the same bytes";

    // Opaque pixels that came as PNG bytes stay under "png", where they read back.
    const QVariantMap opaquePNG{{QStringLiteral("size"), QVariantList{8, 6}},
                                {QStringLiteral("png"), encoded(pixels(QImage::Format_RGB32), "PNG")}};
    // By its pixels alone this image would be saved as JPEG. The kept bytes take precedence,
    // because PNG bytes stored under "jpg" would not be read back from there.
    const VXVectorEmbeddedImage fromPNG = VXVectorEmbeddedImage::decode(ArchiveDecoder(opaquePNG));
    EXPECT_EQ(saved(fromPNG), opaquePNG);
    EXPECT_NO_THROW(VXVectorEmbeddedImage::decode(ArchiveDecoder(saved(fromPNG))));
}

TEST(EmbeddedImageTest, UndecodableFormsThrow)
{
    const QVariantList size{1, 1};
    // Catches by hand instead of using EXPECT_THROW, because the case carried by the error is
    // checked as well as its type.
    try {
        VXVectorEmbeddedImage::decode(ArchiveDecoder({{QStringLiteral("size"), size}, {QStringLiteral("png"), QByteArray("no image")}}));
        FAIL() << "no image in the bytes";
    } catch (const VXVectorEmbeddedImage::CodeError &error) {
        EXPECT_EQ(error.errorCase(), VXVectorEmbeddedImage::CodeError::Case::imageCannotBeDecoded);
    }
    // Bytes under "jpg" that are no JPEG fall back to "png", which must then be there.
    try {
        VXVectorEmbeddedImage::decode(ArchiveDecoder({{QStringLiteral("size"), size}, {QStringLiteral("jpg"), QByteArray("x")}}));
        FAIL() << "no png key";
    } catch (const ArchiveError &error) {
        EXPECT_EQ(error.kind(), ArchiveError::Kind::MissingKey);
    }
    // This form has no "size" at all.
    EXPECT_THROW(VXVectorEmbeddedImage::decode(ArchiveDecoder({{QStringLiteral("png"), QByteArray()}})), ArchiveError);

    // A null image has neither pixels nor kept bytes, so there is nothing to write under either
    // key.
    const VXVectorEmbeddedImage empty{QSizeF(1, 1), QImage(), std::nullopt};
    try {
        saved(empty);
        FAIL() << "no bytes for a null image";
    } catch (const VXVectorEmbeddedImage::CodeError &error) {
        EXPECT_EQ(error.errorCase(), VXVectorEmbeddedImage::CodeError::Case::imageDataCannotBeCreated);
        // A null image has no alpha channel, so the error reports that PNG was not the format
        // attempted.
        EXPECT_FALSE(error.triedPNG());
    }
}
