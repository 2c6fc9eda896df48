#include "library/foundation/VXCachedImage.h"

#include "library/foundation/TemporaryDocumentFolders.h"
#include "library/foundation/VXImageWriter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/MainQueue.h"
#include "platform/imaging/ImageFile.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/imaging/JpegDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

using platform::foundation::Log;
using platform::foundation::MainQueue;
using platform::imaging::ImageFile;
namespace ImageProperty = platform::imaging::ImageProperty;

namespace {

constexpr double exportRasterSide = 1536.0;

// Every live image, so that the quit notification can delete their disk copies.
class LiveImages {
public:
    static LiveImages &shared()
    {
        static auto *live = new LiveImages;
        return *live;
    }

    void add(const std::weak_ptr<VXCachedImage> &image)
    {
        std::call_once(m_connectOnce, [this] {
            if (auto *application = QCoreApplication::instance())
                QObject::connect(application, &QCoreApplication::aboutToQuit, application, [this] { deleteAllDiskCopies(); });
        });
        std::lock_guard guard(m_lock);
        std::erase_if(m_images, [](const auto &entry) { return entry.expired(); });
        m_images.push_back(image);
    }

private:
    void deleteAllDiskCopies()
    {
        std::vector<std::weak_ptr<VXCachedImage>> images;
        {
            std::lock_guard guard(m_lock);
            images.swap(m_images);
        }
        for (const auto &entry : images) {
            if (const auto image = entry.lock())
                image->deleteDiskCopy();
        }
    }

    std::mutex m_lock;
    std::once_flag m_connectOnce;
    std::vector<std::weak_ptr<VXCachedImage>> m_images;
};

// A path with a random name and the extension in the private temporary folder, free now.
std::optional<QString> freeTemporaryPath(const QString &extension)
{
    const auto folder = QVXExtension::tempDocumentFolder();
    if (!folder)
        return std::nullopt;
    return QVXExtension::freeRandomPath(*folder, extension);
}

int atLeastOne(double value)
{
    return std::max(1, int(value));
}

// The stored size of a file that starts as a JPEG does and whose header reads: its pixels can
// wait until first use, and a smaller drawing can decode it at a reduced scale.
std::optional<QSize> readableJpegSize(const QString &path)
{
    QFile file(path);
    if (!platform::foundation::RegularFile::open(file) || !platform::imaging::JpegDecoder::isJpeg(file.read(16)))
        return std::nullopt;
    file.close();
    const platform::imaging::JpegDecoder header(path);
    return header.isValid() ? std::optional(header.storedSize()) : std::nullopt;
}

// The width rounds to the nearest pixel; the height keeps its fraction, so its last partial
// row of pixels is drawn too.
QSize rasterSize(const QSizeF &natural, double scale)
{
    return QSize(atLeastOne(std::round(natural.width() * scale)), atLeastOne(std::ceil(natural.height() * scale - 1e-9)));
}

}  // namespace

VXCachedImage::VXCachedImage(Private) {}

VXCachedImage::~VXCachedImage()
{
    if (m_cacheTimer)
        m_cacheTimer->invalidate();
    deleteDiskCopy();
}

VXCachedImage::Pointer VXCachedImage::cachedNSImage(const QImage &image, CacheStrategy strategy)
{
    if (image.isNull())
        return nullptr;
    auto cached = std::make_shared<VXCachedImage>(Private{});
    LiveImages::shared().add(cached);
    {
        std::lock_guard guard(cached->m_lock);
        cached->m_storedImage = image;
        cached->m_isVectorial = false;
    }
    cached->computeFlags();
    cached->writeToDisk();
    cached->setCacheStrategy(strategy);
    return cached;
}

VXCachedImage::Pointer VXCachedImage::cachedImageURL(const QString &path, CacheStrategy strategy)
{
    // The file is copied before it is read: a device or a pipe would be copied for ever.
    if (const QFileInfo file(path); file.exists() && !file.isFile()) {
        Log::warning(QStringLiteral("Not a regular file, not loaded: %1").arg(path));
        return nullptr;
    }
    auto cached = std::make_shared<VXCachedImage>(Private{});
    LiveImages::shared().add(cached);
    return cached->loadFromURL(path, strategy) ? cached : nullptr;
}

VXCachedImage::Pointer VXCachedImage::cachedImageFile(const std::optional<QString> &path, CacheStrategy strategy)
{
    return path ? cachedImageURL(*path, strategy) : nullptr;
}

bool VXCachedImage::loadFromURL(const QString &source, CacheStrategy strategy)
{
    setCacheStrategy(strategy);
    std::unique_lock guard(m_lock);
    const std::optional<QString> copyPath = freeTemporaryPath(QFileInfo(source).suffix());
    // Only a regular file is copied: a named pipe would stop the copy, a device never end it.
    QString copyFailure = QStringLiteral("there is no temporary folder");
    const bool copied = copyPath && platform::foundation::RegularFile::copy(source, *copyPath, &copyFailure);
    // A JPEG is decoded on first use only: a holder that draws it smaller reads it at a reduced
    // scale and never needs the whole decode.
    bool later = false;
    if (copied) {
        m_imageURL = copyPath;
        m_jpegSize = readableJpegSize(*copyPath);
        m_jpegSizeRead = true;
        later = strategy == CacheStrategy::DropAfterUse || m_jpegSize;
        if (!later)
            m_storedImage = ImageFile::decode(*copyPath);
    } else {
        const QImage image = ImageFile::decode(source);
        if (!image.isNull()) {
            m_storedImage = image;
            guard.unlock();
            computeFlags();
            writeToDisk();
            guard.lock();
        }
    }
    if (later)
        return true;
    guard.unlock();
    computeFlags();
    guard.lock();
    if (!m_storedImage.isNull()) {
        guard.unlock();
        updateCacheStrategy();
        return true;
    }
    if (!copied)
        Log::warning(QStringLiteral("Could not copy: %1 to %2 because of %3")
                         .arg(source, copyPath.value_or(QString()), copyFailure));
    else
        Log::warning(QStringLiteral("Could not load image %1 (Original:%2)").arg(m_imageURL.value_or(QString()), source));
    guard.unlock();
    deleteDiskCopy();
    return false;
}

void VXCachedImage::writeToDisk()
{
    std::lock_guard guard(m_lock);
    if (m_imageURL || m_storedImage.isNull())
        return;
    const auto path = freeTemporaryPath(hasTransparency() ? QStringLiteral("png") : QStringLiteral("jpg"));
    // Only a written copy counts: without one the image is never dropped from memory.
    if (path && VXImageWriter::saveImage(m_storedImage, *path))
        m_imageURL = path;
}

void VXCachedImage::deleteDiskCopy()
{
    std::lock_guard guard(m_lock);
    if (!m_imageURL)
        return;
    QFile file(*m_imageURL);
    if (file.exists() && !file.remove())
        Log::line(QStringLiteral("Warning, problem deleting: %1 Error: %2)").arg(*m_imageURL, file.errorString()),
                  Log::Level::Warning);
    m_imageURL.reset();
    m_jpegSize.reset();
    m_jpegSizeRead = false;
    // Without a disk copy the memory forms are all there is; a pending drop must not take them.
    if (m_cacheTimer && MainQueue::isMainThread()) {
        m_cacheTimer->invalidate();
        m_cacheTimer.reset();
    }
}

void VXCachedImage::computeFlags()
{
    std::lock_guard guard(m_lock);
    // A request made while the flags are being computed on this thread (the lock is held by
    // it) answers at once; other threads wait for the lock and see the finished values.
    if (m_gettingProperties)
        return;
    m_gettingProperties = true;
    if (!m_isVectorial)
        m_isVectorial = m_imageURL && ImageFile::isPdf(*m_imageURL);
    // A JPEG has no alpha channel: no need to decode it to know.
    if (!m_hasTransparency && m_storedImage.isNull() && jpegSize())
        m_hasTransparency = false;
    if (!m_hasTransparency) {
        const QImage image = loadedImage();
        if (*m_isVectorial || !image.isNull())
            m_hasTransparency = *m_isVectorial || image.hasAlphaChannel();
    }
    m_gettingProperties = false;
}

bool VXCachedImage::hasTransparency()
{
    computeFlags();
    std::lock_guard guard(m_lock);
    return m_hasTransparency.value_or(false);
}

bool VXCachedImage::isVectorial()
{
    computeFlags();
    std::lock_guard guard(m_lock);
    return m_isVectorial.value_or(false);
}

bool VXCachedImage::isCached() const
{
    std::lock_guard guard(m_lock);
    return !m_storedImage.isNull();
}

bool VXCachedImage::holdsMemoryForms() const
{
    std::lock_guard guard(m_lock);
    return !m_storedImage.isNull() || !m_cachedCIImage.isNull() || !m_reducedCIImage.isNull();
}

QImage VXCachedImage::loadedImage()
{
    std::lock_guard guard(m_lock);
    if (m_storedImage.isNull() && m_imageURL)
        m_storedImage = ImageFile::decode(*m_imageURL);
    return m_storedImage;
}

QImage VXCachedImage::nsImage()
{
    const QImage image = loadedImage();
    updateCacheStrategy();
    return image;
}

QImage VXCachedImage::rasterised(const QSize &size)
{
    std::lock_guard guard(m_lock);
    return m_imageURL ? ImageFile::renderPdfPage(*m_imageURL, size) : QImage();
}

QImage VXCachedImage::cgImage()
{
    const QImage image = nsImage();
    if (!isVectorial() || image.isNull())
        return image;
    const QSizeF natural = image.size();
    const double longer = std::max(natural.width(), natural.height());
    if (longer >= exportRasterSide)
        return image;
    return rasterised(rasterSize(natural, exportRasterSide / longer));
}

platform::imaging::Image VXCachedImage::cachedCIImage()
{
    std::lock_guard guard(m_lock);
    if (m_cachedCIImage.isNull()) {
        const QImage image = cgImage();
        if (image.isNull()) {
            Log::warning(QStringLiteral("No cached CIImage"));
            return {};
        }
        // 8-bit bitmaps enter the engine as sRGB.
        m_cachedCIImage = platform::imaging::Image::fromBitmap(image);
    }
    return m_cachedCIImage;
}

platform::imaging::Image VXCachedImage::ciImage()
{
    const auto image = cachedCIImage();
    updateCacheStrategy();
    return image;
}

platform::imaging::Image VXCachedImage::ciImageForSize(double width, double height)
{
    if (isVectorial()) {
        const platform::imaging::Image cached = [this] {
            std::lock_guard guard(m_lock);
            return m_cachedCIImage;
        }();
        const QRectF extent = cached.isNull() ? QRectF() : cached.extent();
        if (cached.isNull() || extent.width() < width || extent.height() < height) {
            const QSizeF natural = loadedImage().size();
            if (natural.isEmpty())
                return {};
            const double scale = std::max(width / natural.width(), height / natural.height());
            const QImage image = rasterised(rasterSize(natural, scale));
            if (image.isNull()) {
                Log::warning(QStringLiteral("No Cached CGImage!"));
                return {};
            }
            return platform::imaging::Image::fromBitmap(image);
        }
    } else {
        // A bitmap not in memory is decoded no larger than drawn (a JPEG at a reduced scale),
        // standing in the whole extent, and not kept.
        std::lock_guard guard(m_lock);
        if (m_storedImage.isNull() && m_cachedCIImage.isNull() && m_imageURL) {
            const QSize drawn(int(std::ceil(width)), int(std::ceil(height)));
            const platform::imaging::Image reduced = ImageFile::decodeRecipe(*m_imageURL, drawn);
            if (!reduced.isNull())
                return reduced.withProperties({});
        }
    }
    return cachedCIImage();
}

std::optional<QSize> VXCachedImage::jpegSize()
{
    std::lock_guard guard(m_lock);
    if (!m_imageURL)
        return std::nullopt;
    if (!m_jpegSizeRead)
        m_jpegSize = readableJpegSize(*m_imageURL);
    m_jpegSizeRead = true;
    return m_jpegSize;
}

QSizeF VXCachedImage::pixelSize()
{
    const bool formed = [this] {
        std::lock_guard guard(m_lock);
        return !m_cachedCIImage.isNull();
    }();
    if (std::optional<QSize> size = formed ? std::nullopt : jpegSize()) {
        // Orientations 5 to 8 turn the photo by a quarter.
        if (const std::optional<QVariant> turn = metaDataForKey(ImageProperty::orientation); turn && turn->toInt() >= 5)
            size->transpose();
        return *size;
    }
    const platform::imaging::Image form = cachedCIImage();
    return form.isNull() ? QSizeF() : form.extent().size();
}

platform::imaging::Image VXCachedImage::reducedCIImage(const QSize &drawn)
{
    if (drawn.isEmpty() || isVectorial())
        return {};
    const std::optional<QSize> stored = jpegSize();
    // A turned photo's stored sides lie across the drawn ones: it keeps the whole decode.
    const std::optional<QVariant> turn = stored ? metaDataForKey(ImageProperty::orientation) : std::nullopt;
    if (!stored || (turn && turn->toInt() > 1))
        return {};
    const QSize output = platform::imaging::JpegDecoder::outputSizeFor(*stored, drawn);
    if (output == *stored)
        return {};
    std::optional<QString> path;
    platform::imaging::Image reused;
    {
        std::lock_guard guard(m_lock);
        path = m_imageURL;
        if (!m_reducedCIImage.isNull() && m_reducedCIImage.extent().size().toSize() == output)
            reused = m_reducedCIImage;
    }
    if (!reused.isNull()) {
        updateCacheStrategy();
        return reused;
    }
    // Decoded outside the lock: other threads keep using the image meanwhile.
    const QImage bitmap = path ? ImageFile::decode(*path, ImageFile::Orientation::Keep, drawn) : QImage();
    if (bitmap.isNull() || bitmap.size() != output)
        return {};
    const platform::imaging::Image reduced = platform::imaging::Image::fromBitmap(bitmap);
    {
        std::lock_guard guard(m_lock);
        m_reducedCIImage = reduced;
    }
    updateCacheStrategy();
    return reduced;
}

std::optional<QVariantMap> VXCachedImage::readMetadata()
{
    std::lock_guard guard(m_lock);
    if (!m_metadata && m_imageURL)
        m_metadata = platform::imaging::ImageMetadata::read(*m_imageURL);
    return m_metadata;
}

std::optional<QVariant> VXCachedImage::metaDataForKey(const QString &key)
{
    const auto metadata = readMetadata();
    if (!metadata || !metadata->contains(key))
        return std::nullopt;
    return metadata->value(key);
}

std::optional<QVariant> VXCachedImage::exifdataForKey(const QString &key)
{
    const auto exif = metaDataForKey(ImageProperty::exifDictionary);
    if (!exif || !exif->toMap().contains(key))
        return std::nullopt;
    return exif->toMap().value(key);
}

std::optional<QVariant> VXCachedImage::tiffdataForKey(const QString &key)
{
    const auto tiff = metaDataForKey(ImageProperty::tiffDictionary);
    if (!tiff || !tiff->toMap().contains(key))
        return std::nullopt;
    return tiff->toMap().value(key);
}

bool VXCachedImage::writeToURL(const QString &path, QString *error)
{
    writeToDisk();
    const auto source = imageURL();
    if (!source) {
        if (error)
            *error = QStringLiteral("The image has no copy on disk");
        return false;
    }
    const QFileInfo target(path);
    const QString stem = target.suffix().isEmpty() ? target.filePath() : target.path() + QLatin1Char('/') + target.completeBaseName();
    const QString extension = QFileInfo(*source).suffix();
    const QString destination = extension.isEmpty() ? stem : stem + QLatin1Char('.') + extension;
    // Nothing is left at the destination when the copy fails: a part of a photo is no photo.
    return platform::foundation::RegularFile::copy(*source, destination, error);
}

VXCachedImage::CacheStrategy VXCachedImage::cacheStrategy() const
{
    std::lock_guard guard(m_lock);
    return m_cacheStrategy;
}

void VXCachedImage::setCacheStrategy(CacheStrategy strategy)
{
    if (!MainQueue::isMainThread()) {
        MainQueue::async([self = shared_from_this(), strategy] { self->setCacheStrategy(strategy); });
        return;
    }
    {
        std::lock_guard guard(m_lock);
        m_cacheStrategy = strategy;
    }
    updateCacheStrategy();
}

std::optional<QString> VXCachedImage::imageURL() const
{
    std::lock_guard guard(m_lock);
    return m_imageURL;
}

std::optional<double> VXCachedImage::dropInterval(CacheStrategy strategy)
{
    switch (strategy) {
    case CacheStrategy::DropAfterUse: return 0.0;
    case CacheStrategy::DropAfterMinute: return 60.0;
    case CacheStrategy::KeepInMemory: return std::nullopt;
    case CacheStrategy::DropAfterFiveMinutes: break;
    }
    return 300.0;
}

void VXCachedImage::updateCacheStrategy()
{
    if (!MainQueue::isMainThread()) {
        if (!m_cacheUpdateQueued.exchange(true)) {
            MainQueue::async([self = shared_from_this()] {
                self->m_cacheUpdateQueued = false;
                self->scheduleDrop();
            });
        }
        return;
    }
    scheduleDrop();
}

void VXCachedImage::scheduleDrop()
{
    std::lock_guard guard(m_lock);
    if (m_cacheTimer) {
        m_cacheTimer->invalidate();
        m_cacheTimer.reset();
    }
    const auto interval = dropInterval(m_cacheStrategy);
    if (!interval || !m_imageURL)
        return;
    // The pending drop does not keep the image: when its last user lets go (a document closes),
    // its memory and its disk copy go at once, not when the interval ends.
    m_cacheTimer = platform::foundation::Timer::schedule(*interval, false,
                                                         [weakSelf = weak_from_this()](platform::foundation::Timer &) {
                                                             if (const auto self = weakSelf.lock())
                                                                 self->cacheTimed();
                                                         });
}

void VXCachedImage::cacheTimed()
{
    std::lock_guard guard(m_lock);
    m_cacheTimer.reset();
    dropMemoryForms();
}

void VXCachedImage::dropMemoryForms()
{
    std::lock_guard guard(m_lock);
    if (!m_imageURL)
        return;
    m_storedImage = QImage();
    m_cachedCIImage = platform::imaging::Image();
    m_reducedCIImage = platform::imaging::Image();
}
