#include "Tessarine/views/VXStoredImage.h"

#include "Tessarine/foundation/FileManagerExtension.h"
#include "Tessarine/foundation/ImageSaving.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/ImageFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <algorithm>

namespace Tessarine {

using platform::appkit::Image;
using platform::appkit::Pasteboard;

namespace {

// Pasted images without a file of their own all start from this name.
const QString pastedImageName = QStringLiteral("Image.pdf");

QString describe(const Image &image)
{
    return QStringLiteral("<image %1 x %2 points, %3 representations>")
        .arg(image.size().width())
        .arg(image.size().height())
        .arg(image.representations().size());
}

// Image data of another program is outside input: its size is checked before any pixel is read.
std::optional<Image> imageFromData(const QByteArray &data)
{
    if (data.startsWith("%PDF-"))
        return Image::fromPdfData(data);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > platform::imaging::ImageFile::maximumPixelCount)
        return std::nullopt;
    QImage bitmap;
    if (!reader.read(&bitmap))
        return std::nullopt;
    return Image::fromBitmap(bitmap);
}

// The pasteboard's image data as one image: a PDF first, then any bitmap type.
std::optional<Image> pasteboardImage(const Pasteboard &pasteboard)
{
    QStringList types = pasteboard.mimeTypes();
    std::stable_partition(types.begin(), types.end(), [](const QString &type) { return type == "application/pdf"; });
    for (const QString &type : types) {
        if (type != QLatin1String("application/pdf") && !type.startsWith(QLatin1String("image/")))
            continue;
        if (auto image = imageFromData(pasteboard.data(type)))
            return image;
    }
    return std::nullopt;
}

// Whether the file's first bytes name a kind of image we read, so that other files are passed
// over without a word.
bool looksLikeImage(const QString &path)
{
    if (platform::imaging::ImageFile::isPdf(path) || !QImageReader::imageFormat(path).isEmpty())
        return true;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(12).mid(4, 4) == "ftyp";  // HEIC
}

std::shared_ptr<VXStoredImage> storeFile(const QString &source, const QString &folder)
{
    if (!looksLikeImage(source))
        return nullptr;
    const std::optional<Image> image = Image::fromFile(source);
    if (!image)
        return nullptr;
    QString name = QFileInfo(source).fileName();
    if (name.isEmpty())
        name = QStringLiteral("Image");
    const QString target = QDir(folder).filePath(name);
    if (const std::optional<QString> free = uniqueFilename(target, 0)) {
        try {
            linkOrCopyItem(source, *free);
            return std::make_shared<VXStoredImage>(*image, *free);
        } catch (const FileError &) {
            // Written anew below.
        }
    }
    if (auto stored = VXStoredImage::storing(*image, target, false))
        return stored;
    platform::foundation::Log::warning(QStringLiteral("Image ") + describe(*image) + QStringLiteral(" could not be created at ")
                                       + QUrl::fromLocalFile(target).toString());
    return nullptr;
}

}  // namespace

VXStoredImage::VXStoredImage(Image image, QString url)
    : m_image(std::move(image))
    , m_url(std::move(url))
{
}

std::shared_ptr<VXStoredImage> VXStoredImage::fromURL(const QString &url)
{
    std::optional<Image> image = Image::fromFile(url);
    if (!image)
        return nullptr;
    return std::make_shared<VXStoredImage>(std::move(*image), url);
}

std::shared_ptr<VXStoredImage> VXStoredImage::storing(const Image &image, const QString &url, bool overwrite)
{
    const std::optional<QString> written = saveToURL(image, url, overwrite);
    if (!written)
        return nullptr;
    return std::make_shared<VXStoredImage>(image, *written);
}

std::vector<std::shared_ptr<VXStoredImage>> VXStoredImage::imagesFromPasteboard(const Pasteboard &pasteboard,
                                                                                const QString &folder)
{
    std::vector<std::shared_ptr<VXStoredImage>> stored;
    if (!pasteboard.hasFileURLs()) {
        // Only the offered types: the contents may be anything, a password too.
        platform::foundation::Log::warning(QStringLiteral("Pasteboard does not include any URLs: ")
                                           + pasteboard.mimeTypes().join(QStringLiteral(", ")));
    } else {
        for (const QUrl &url : pasteboard.fileURLs()) {
            if (auto image = storeFile(url.toLocalFile(), folder))
                stored.push_back(std::move(image));
        }
    }
    if (stored.empty()) {
        const QImage bitmap = pasteboard.image();
        if (!bitmap.isNull()) {
            if (auto image = storing(Image::fromBitmap(bitmap), QDir(folder).filePath(pastedImageName), false))
                stored.push_back(std::move(image));
        }
    }
    if (stored.empty()) {
        if (const std::optional<Image> image = pasteboardImage(pasteboard)) {
            if (auto written = storing(*image, QDir(folder).filePath(pastedImageName), false))
                stored.push_back(std::move(written));
        }
    }
    return stored;
}

platform::imaging::Image VXStoredImage::ciImage() const
{
    if (m_ciImage.isNull()) {
        const QImage bitmap = m_image.cgImage();
        if (!bitmap.isNull())
            m_ciImage = platform::imaging::Image::fromBitmap(bitmap);
    }
    return m_ciImage;
}

}  // namespace Tessarine
