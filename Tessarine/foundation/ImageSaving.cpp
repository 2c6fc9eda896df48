/*
 * Saves images as JPEG, PNG or PDF files and derives related forms: encoded data with its
 * extension, a bitmap passed through JPEG compression, and a HEIC atlas assembled from numbered
 * frame files. A saver first settles the target path, numbering it when a file exists that may not
 * be replaced, then writes through one atomic helper and returns the path really used. saveToURL()
 * chains the savers, moving from the requested format to the best suited one and finally to PNG.
 * The atlas builder works on files alone but shares the atomic write.
 */
#include "Tessarine/foundation/ImageSaving.h"

#include "Tessarine/foundation/CGImageExtension.h"
#include "Tessarine/foundation/FileManagerExtension.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

namespace Tessarine {

using platform::appkit::Image;
using platform::appkit::ImageRepresentation;
using platform::foundation::Log;
using platform::imaging::ImageFile;

namespace {

QString typeName(ImageFile::Format type) { return type == ImageFile::Format::Jpeg ? QStringLiteral("jpeg") : QStringLiteral("png"); }

// QSaveFile collects the data in a temporary file that takes the target's place only on commit().
// The checks run in order, so a short write never reaches commit() and an existing file stays as
// it was. The error text is set only on failure.
bool writeAtomically(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString withExtension(const QString &path, const QString &extension)
{
    const QFileInfo info(path);
    // Only the last suffix is exchanged: "a.tar.gz" becomes "a.tar.png". The extra 1 removes the
    // dot, and a path without suffix just gains the new one.
    const QString base = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
    return base + QLatin1Char('.') + extension;
}

// "<base> 2.<ext>" … "<base> 1000.<ext>": the first free one; none when all are taken.
std::optional<QString> spacedNumberedName(const QString &path)
{
    const QString extension = QFileInfo(path).suffix();
    const QString base = extension.isEmpty() ? path : path.left(path.size() - extension.size() - 1);
    for (int number = 2; number <= 1000; ++number) {
        const QString candidate = base + QStringLiteral(" %1").arg(number) + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QImage> bitmapOf(const Image &image)
{
    // Prefers the representation the image picks for its full size, then the first bitmap it
    // holds. Rendering comes last, for example when the image has only PDF data.
    if (const ImageRepresentation *best = image.bestRepresentation(QRectF(QPointF(), image.size())); best && best->isBitmap())
        return best->bitmap;
    for (const ImageRepresentation &representation : image.representations()) {
        if (representation.isBitmap())
            return representation.bitmap;
    }
    const QImage drawn = image.cgImage();
    return drawn.isNull() ? std::nullopt : std::optional<QImage>(drawn);
}

// Expects an extension already in lower case, as saveToURL() passes it; JPEG files saved this way
// use quality 0.9.
std::optional<QString> saveWithSaver(const Image &image, const QString &extension, const QString &path, bool overwrite)
{
    if (extension == QStringLiteral("jpg"))
        return saveBitmapOfType(image, ImageFile::Format::Jpeg, path, overwrite, {0.9});
    if (extension == QStringLiteral("png"))
        return saveBitmapOfType(image, ImageFile::Format::Png, path, overwrite);
    if (extension == QStringLiteral("pdf"))
        return savePDFToURL(image, path, overwrite);
    return std::nullopt;
}

bool isSaverExtension(const QString &extension)
{
    // "jpeg" is not in the set, so saveToURL() stores an opaque bitmap asked for as "photo.jpeg"
    // under "photo.jpg".
    return extension == QStringLiteral("jpg") || extension == QStringLiteral("png") || extension == QStringLiteral("pdf");
}

}  // namespace

std::optional<QString> saveToURL(const Image &image, const QString &path, bool overwrite)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (isSaverExtension(extension)) {
        if (auto saved = saveWithSaver(image, extension, path, overwrite))
            return saved;
    }
    // Reached when the extension has no saver or its saver failed. Saving a bitmap image with
    // transparency as "icon.pdf" finds no PDF data and goes on to "icon.png", so callers must use
    // the returned path, not the one they passed.
    const QString best = bestSavingExtension(image);
    if (isSaverExtension(best)) {
        if (auto saved = saveWithSaver(image, best, withExtension(path, best), overwrite))
            return saved;
    }
    return saveBitmapOfType(image, ImageFile::Format::Png, withExtension(path, QStringLiteral("png")), overwrite);
}

std::optional<QString> saveJPGToURL(const Image &image, const QString &path, bool overwrite, double quality)
{
    return saveBitmapOfType(image, ImageFile::Format::Jpeg, path, overwrite, {quality});
}

std::optional<QString> savePNGToURL(const Image &image, const QString &path, bool overwrite)
{
    return saveBitmapOfType(image, ImageFile::Format::Png, path, overwrite);
}

std::optional<QString> savePDFToURL(const Image &image, const QString &path, bool overwrite)
{
    std::optional<QString> target = path;
    // Numbers without a space, unlike the bitmap savers: "Plan2.pdf" here, "Plan 2.png" there.
    if (QFileInfo::exists(path) && !overwrite)
        target = uniqueFilename(path, 0);
    if (!target) {
        // Every numbered name is taken: nothing may be replaced, so nothing is written.
        Log::warning(QStringLiteral("Cannot find file to save %1 as.").arg(path));
        return std::nullopt;
    }
    // Tries the representations in order until one PDF is written; the others are logged and
    // passed over, and the PDF bytes are stored unchanged.
    for (const ImageRepresentation &representation : image.representations()) {
        if (!representation.isPdf()) {
            Log::warning(QStringLiteral("Could not write image as PDF, because PDF representation is missing"));
            continue;
        }
        // With overwrite the atomic write replaces the old file in one step, so a failed write
        // keeps it.
        QString error;
        if (writeAtomically(*target, representation.pdfData, &error))
            return target;
        Log::warning(QStringLiteral("Could not write PDF-Representation into PDF because %1").arg(error));
    }
    return std::nullopt;
}

std::optional<QString> saveBitmapOfType(const Image &image, ImageFile::Format type, const QString &path, bool overwrite,
                                        const BitmapProperties &properties)
{
    std::optional<QString> target = path;
    // The name is chosen before anything is encoded, so running out of free names costs no
    // encoding work.
    if (!overwrite && QFileInfo::exists(path))
        target = spacedNumberedName(path);
    if (!target) {
        Log::warning(QStringLiteral("Could not find a free name to save %1 as.").arg(path));
        return std::nullopt;
    }
    if (const auto bitmap = bitmapOf(image)) {
        const auto data = ImageFile::encode(*bitmap, type, {}, properties.compressionFactor.value_or(-1.0));
        if (data) {
            QString error;
            if (writeAtomically(*target, *data, &error))
                return target;
            Log::warning(QStringLiteral("Could not write Bitmap-Representation into %1 because %2")
                             .arg(typeName(type), error));
        }
    }
    Log::warning(QStringLiteral("Could not find  Bitmap-Representation to write to %1").arg(typeName(type)));
    return std::nullopt;
}

// Drops the savers' results. A caller that has to know about a failure or a numbered file name
// must call the saver itself.
void write(const Image &image, const QString &path, const ImageType &type, bool overwrite)
{
    if (const auto *jpg = std::get_if<JpgImageType>(&type))
        saveJPGToURL(image, path, overwrite, jpg->quality);
    else if (std::holds_alternative<PngImageType>(type))
        savePNGToURL(image, path, overwrite);
    else
        savePDFToURL(image, path, overwrite);
}

QString bestSavingExtension(const Image &image)
{
    // PDF data wins over bitmaps, since saving it keeps the drawing independent of resolution.
    for (const ImageRepresentation &representation : image.representations()) {
        if (representation.isPdf())
            return QStringLiteral("pdf");
    }
    const QImage bitmap = image.cgImage();
    // JPEG cannot hold transparency. The test looks at the pixel format, so a fully opaque picture
    // in a format with alpha still yields "png".
    if (bitmap.isNull() || bitmap.hasAlphaChannel())
        return QStringLiteral("png");
    return QStringLiteral("jpg");
}

std::optional<std::pair<QByteArray, QString>> saveDataAndExtension(const Image &image)
{
    for (const ImageRepresentation &representation : image.representations()) {
        if (representation.isPdf())
            return std::pair(representation.pdfData, QStringLiteral("pdf"));
    }
    for (const ImageRepresentation &representation : image.representations()) {
        if (!representation.isBitmap())
            continue;
        // A bitmap with an alpha channel is tried as PNG first and falls on to JPEG only if that
        // encoding fails.
        if (representation.bitmap.hasAlphaChannel()) {
            if (const auto png = pngData(representation.bitmap))
                return std::pair(*png, QStringLiteral("png"));
        }
        if (const auto jpg = jpegData(representation.bitmap, 0.85))
            return std::pair(*jpg, QStringLiteral("jpg"));
    }
    // No representation gave usable data, so the image is rendered to a bitmap and encoded.
    const QImage drawn = image.cgImage();
    if (!drawn.isNull()) {
        if (const auto jpg = jpegData(drawn, 0.85))
            return std::pair(*jpg, QStringLiteral("jpg"));
    }
    return std::nullopt;
}

std::optional<QImage> jpegCGImage(const Image &image, double quality, double scale)
{
    const QSize pixels(int(image.size().width() * scale), int(image.size().height() * scale));
    QImage bitmap;
    // Above 0.9 the image's own bitmap is taken without resampling, so a scale over 1 does not
    // enlarge it.
    if (scale > 0.9 && !image.cgImage().isNull()) {
        bitmap = image.cgImage();
    } else {
        bitmap = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Sizes are cut to whole pixels, so a very small image can vanish: 3 points at scale 0.25
        // give 0. The image's bitmap is then returned unscaled and without JPEG compression.
        if (pixels.isEmpty() || bitmap.isNull())
            return image.cgImage().isNull() ? std::nullopt : std::optional<QImage>(image.cgImage());
        bitmap.fill(Qt::transparent);
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(), QSizeF(pixels)), image.cgImage(std::max(scale, 0.01)));
    }
    // Encoding and decoding again gives a bitmap that shows the losses of this quality; if either
    // step fails, the uncompressed bitmap is returned after a warning.
    if (const auto data = jpegData(bitmap, quality)) {
        if (auto decoded = imageFromJpgData(*data))
            return decoded;
    }
    Log::warning(QStringLiteral("Could not create JPEG compressed CGImage (%1)").arg(quality));
    return bitmap;
}

bool buildSpriteAtlas(const QString &firstFramePath, const QString &targetPath, std::optional<int> digits,
                      std::optional<double> outputScale, double compression)
{
    const QFileInfo first(firstFramePath);
    const QString folder = first.path();
    const QString extension = first.suffix();
    QString name = first.completeBaseName();

    double inputScale = 1.0;
    QString scaleSuffix;
    // The scale mark has to go before the digits are counted, because they stand in front of it:
    // "walk_001@2x" becomes "walk_001" with scale 2.
    for (const auto &[suffix, value] : {std::pair(QStringLiteral("@2x"), 2.0), std::pair(QStringLiteral("@3x"), 3.0)}) {
        if (name.endsWith(suffix)) {
            inputScale = value;
            scaleSuffix = suffix;
            name.chop(suffix.size());
            break;
        }
    }
    int digitCount = 0;
    if (digits) {
        digitCount = *digits;
    } else {
        // Counts digits from the end of the name. isDigit() also accepts digits of other scripts,
        // hence the limit to ASCII.
        while (digitCount < name.size() && name.at(name.size() - 1 - digitCount).isDigit()
               && name.at(name.size() - 1 - digitCount).unicode() < 128)
            ++digitCount;
    }
    // A count given by the caller may be negative or longer than the name.
    if (digitCount < 0 || name.size() < digitCount)
        return false;
    const double scale = outputScale.value_or(inputScale);
    const QString prefix = name.left(name.size() - digitCount);
    bool numberRead = false;
    // Conversion fails for an empty or too large number, and counting then starts at 1.
    int firstNumber = name.right(digitCount).toInt(&numberRead, 10);
    if (!numberRead)
        firstNumber = 1;

    const auto framePath = [&](int number) {
        return QDir(folder).filePath(prefix + QStringLiteral("%1").arg(number, digitCount, 10, QLatin1Char('0'))
                                     + scaleSuffix + QLatin1Char('.') + extension);
    };
    // The sequence ends at the first gap: with 1, 2 and 4 present, two frames are used.
    int count = 0;
    while (QFileInfo::exists(framePath(firstNumber + count)))
        ++count;
    if (count == 0)
        return false;
    // Keeps the grid nearly square: 10 frames give 4 columns and (10 + 3) / 4 = 3 rows.
    const int columns = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + columns - 1) / columns;

    const QImage firstFrame = ImageFile::decode(framePath(firstNumber));
    if (firstFrame.isNull())
        return false;
    // The first frame sets the cell size for the whole atlas. A frame 128 pixels wide marked "@2x"
    // takes 64 at output scale 1, and keeps 128 when no output scale is given.
    const double frameWidth = scale * firstFrame.width() / inputScale;
    const double frameHeight = scale * firstFrame.height() / inputScale;
    const QSize atlasSize(int(frameWidth) * columns, int(frameHeight) * rows);
    // Widened to 64 bits before multiplying, since the product of two int sides can overflow.
    if (atlasSize.isEmpty() || qint64(atlasSize.width()) * atlasSize.height() > ImageFile::maximumPixelCount)
        return false;
    QImage atlas(atlasSize, firstFrame.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (atlas.isNull())
        return false;
    atlas.setColorSpace(firstFrame.colorSpace().isValid() ? firstFrame.colorSpace() : QColorSpace(QColorSpace::SRgb));
    atlas.fill(firstFrame.hasAlphaChannel() ? Qt::transparent : Qt::black);
    {
        QPainter painter(&atlas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < count; ++i) {
            const QImage frame = i == 0 ? firstFrame : ImageFile::decode(framePath(firstNumber + i));
            // An unreadable frame leaves its cell at the background fill, so the later frames keep
            // their positions: index 5 in 4 columns is still column 1, row 1.
            if (frame.isNull())
                continue;
            // Rows counted from the top: the first frame sits at the top left.
            painter.drawImage(QRectF((i % columns) * frameWidth, (i / columns) * frameHeight, frameWidth, frameHeight),
                              frame);
        }
    }
    const auto data = heicData(atlas, compression);
    if (!data)
        return false;
    QString error;
    if (!writeAtomically(targetPath, *data, &error)) {
        Log::warning(QStringLiteral("Could not write the sprite atlas %1: %2").arg(targetPath, error));
        return false;
    }
    return true;
}

}  // namespace Tessarine
