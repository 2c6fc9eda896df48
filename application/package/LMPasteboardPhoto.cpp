/*
 * Turns the contents of a pasteboard into a cached picture with a name. Three sources are tried in
 * turn: file URLs, plain text that is a path, and image data; the first that gives a picture ends
 * the search. mayHold() asks about the same sources but takes a file URL at its word, so its yes
 * does not promise that read() returns a photo.
 */
#include "application/package/LMPasteboardPhoto.h"

#include "application/package/LMImageFileCheck.h"
#include "application/package/LMImageLocator.h"

#include "platform/appkit/Pasteboard.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

using platform::appkit::Pasteboard;

namespace {

// Handed-over pictures keep their memory copy five minutes after use.
constexpr auto photoStrategy = VXCachedImage::CacheStrategy::DropAfterFiveMinutes;

QImage imageData(const Pasteboard &data)
{
    // The ready-made image is asked for first; the loop then skips types[0] and decodes the others
    // in list order until one gives a picture.
    const QStringList &types = LMPasteboardPhoto::imageDataTypes();
    QImage image = data.image();
    for (qsizetype i = 1; image.isNull() && i < types.size(); ++i)
        image = QImage::fromData(data.data(types[i]));
    return image;
}

// The plain text as a path to a readable picture, without reading it.
std::optional<QString> textNamingImageFile(const Pasteboard &data)
{
    const std::optional<QString> text = data.string();
    const std::optional<QString> file = text ? LMImageLocator::chosenFile(text->trimmed()) : std::nullopt;
    // A PDF passes on its suffix alone, because canRead() depends on the image formats Qt has
    // handlers for.
    if (file && (QImageReader(*file).canRead() || QFileInfo(*file).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0))
        return text->trimmed();
    return std::nullopt;
}

}  // namespace

VXCachedImage::Pointer LMPasteboardPhoto::imageAtPath(const QString &path)
{
    const std::optional<QString> file = LMImageLocator::chosenFile(path);
    return file ? VXCachedImage::cachedImageURL(*file, photoStrategy) : nullptr;
}

const QStringList &LMPasteboardPhoto::imageDataTypes()
{
    // imageData() never decodes the first entry from bytes, so a new encoded type belongs after
    // it.
    static const QStringList types = {QStringLiteral("application/x-qt-image"), QStringLiteral("image/png"),
                                      QStringLiteral("image/tiff"), QStringLiteral("image/jpeg")};
    return types;
}

bool LMPasteboardPhoto::mayHold(const Pasteboard &data)
{
    return !data.fileURLs().isEmpty() || !imageData(data).isNull() || textNamingImageFile(data);
}

std::optional<LMPasteboardPhoto> LMPasteboardPhoto::read(const Pasteboard &data, const QString &nameForData, bool *reported,
                                                       QWidget *window)
{
    const QList<QUrl> files = data.fileURLs();
    // Of files a, b and c only a and c are tried, and c only when a passes the check but gives no
    // picture. An empty list yields two empty URLs, which are skipped.
    for (const QUrl &url : {files.value(0), files.value(files.size() - 1)}) {
        if (url.isEmpty())
            continue;
        const QString path = url.toLocalFile();
        if (!LMImageFileCheck::isReadableOrAlert(path, window)) {
            // The flag is set but never cleared here, so the caller must start it at false. A
            // rejected file also ends the reading: neither text nor image data is tried after the
            // alert.
            if (reported)
                *reported = true;
            return std::nullopt;
        }
        if (VXCachedImage::Pointer image = imageAtPath(path))
            return LMPasteboardPhoto{image, path};
    }
    if (const std::optional<QString> path = textNamingImageFile(data)) {
        if (VXCachedImage::Pointer image = imageAtPath(*path))
            return LMPasteboardPhoto{image, *path};
    }
    const QImage bitmap = imageData(data);
    if (!bitmap.isNull())
        return LMPasteboardPhoto{VXCachedImage::cachedNSImage(bitmap, photoStrategy), nameForData};
    return std::nullopt;
}
