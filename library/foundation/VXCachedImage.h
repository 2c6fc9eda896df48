#pragma once

#include "platform/foundation/Timer.h"
#include "platform/imaging/Image.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

// One image of a document in all the forms the program needs: the bitmap for views, the bitmap
// for export (vector drawings rasterised), the recipe for the image engine. A private copy on
// disk lets the memory forms be dropped after a while without use and rebuilt on demand. A JPEG
// file is decoded only when its pixels are first asked for.
//
// Its cache strategy says when the memory forms go after the last use; an image is only dropped
// once its disk copy has been written, so a failed write never loses pixels.
//
// Any thread may use a cached image; every field is guarded by one per-image lock and the drop
// timer is only started and stopped on the main thread. Made through the create functions only.
class VXCachedImage : public std::enable_shared_from_this<VXCachedImage> {
    struct Private {};

public:
    using Pointer = std::shared_ptr<VXCachedImage>;

    // When the memory forms go after the last use. A value outside these counts as five minutes.
    enum class CacheStrategy {
        // On the next pass of the event loop; a file is decoded only when first used.
        DropAfterUse = 1,
        DropAfterMinute = 2,
        DropAfterFiveMinutes = 3,
        KeepInMemory = 4,
    };

    // Stores the image and writes its disk copy at once (PNG with alpha, else JPEG). None for a
    // null image.
    static Pointer cachedNSImage(const QImage &image, CacheStrategy strategy);
    // Copies the file; none when it cannot be loaded or is no regular file (with DropAfterUse, and
    // for a JPEG whose header reads, decoding waits until first use).
    static Pointer cachedImageURL(const QString &path, CacheStrategy strategy);
    static Pointer cachedImageFile(const std::optional<QString> &path, CacheStrategy strategy);

    explicit VXCachedImage(Private);
    ~VXCachedImage();
    VXCachedImage(const VXCachedImage &) = delete;
    VXCachedImage &operator=(const VXCachedImage &) = delete;

    // The bitmap, reloaded from the disk copy when it was dropped; restarts the drop timer.
    QImage nsImage();
    // For export: a vector image whose longer side is below 1536 is rasterised to 1536 on that
    // side; anything else is the bitmap at its natural size.
    QImage cgImage();
    // The engine's form, made from cgImage() on first use and kept with the bitmap.
    platform::imaging::Image cachedCIImage();
    // cachedCIImage() and a restart of the drop timer.
    platform::imaging::Image ciImage();
    // For a vector image smaller than asked, a fresh rasterisation at that size (not kept);
    // else cachedCIImage().
    platform::imaging::Image ciImageForSize(double width, double height);
    // The engine form's size, read from the file's header while a JPEG is not yet decoded.
    QSizeF pixelSize();
    // For screen crops and export: the JPEG file behind the image decoded at the smallest of its
    // reduced scales that still covers `drawn`, in its own pixels; none when the image is not
    // such a file, is turned by its EXIF orientation, or would not come out smaller. The last
    // one is kept with the memory forms, so crops at the same scale decode once.
    platform::imaging::Image reducedCIImage(const QSize &drawn);

    bool hasTransparency();
    bool isVectorial();
    bool isCached() const;
    // Whether any memory form is held: the bitmap, the engine's form or the reduced one.
    bool holdsMemoryForms() const;
    // Lets go of the memory forms now, as the drop timer would; the next use decodes the disk
    // copy again. An image held only in memory keeps them.
    void dropMemoryForms();

    // Entries of the disk copy's properties, read once; none while the file cannot be read.
    std::optional<QVariant> metaDataForKey(const QString &key);
    std::optional<QVariant> exifdataForKey(const QString &key);
    std::optional<QVariant> tiffdataForKey(const QString &key);

    // Copies the disk copy (writing it first when needed) to the path with its extension
    // replaced by the disk copy's; false, with the reason in `error`, when that fails.
    bool writeToURL(const QString &path, QString *error = nullptr);

    CacheStrategy cacheStrategy() const;
    // Off the main thread the change and the timer restart happen on the main queue.
    void setCacheStrategy(CacheStrategy strategy);
    std::optional<QString> imageURL() const;

    // Seconds from the last use until the memory forms go; none for "never".
    static std::optional<double> dropInterval(CacheStrategy strategy);

    // Deletes the disk copy now; the image keeps only what is in memory.
    void deleteDiskCopy();

private:
    bool loadFromURL(const QString &source, CacheStrategy strategy);
    void writeToDisk();
    void computeFlags();
    QImage loadedImage();
    QImage rasterised(const QSize &size);
    std::optional<QVariantMap> readMetadata();
    // The disk copy's stored size when it is a JPEG whose header reads, read once.
    std::optional<QSize> jpegSize();
    void updateCacheStrategy();
    void scheduleDrop();
    void cacheTimed();

    mutable std::recursive_mutex m_lock;
    CacheStrategy m_cacheStrategy = CacheStrategy::DropAfterFiveMinutes;
    std::optional<QString> m_imageURL;
    std::shared_ptr<platform::foundation::Timer> m_cacheTimer;
    // One restart of the drop timer waits on the main queue at a time, however often render
    // threads use the image meanwhile.
    std::atomic<bool> m_cacheUpdateQueued{false};
    std::optional<QVariantMap> m_metadata;
    std::optional<bool> m_hasTransparency;
    std::optional<bool> m_isVectorial;
    bool m_gettingProperties = false;
    QImage m_storedImage;
    platform::imaging::Image m_cachedCIImage;
    platform::imaging::Image m_reducedCIImage;
    std::optional<QSize> m_jpegSize;
    bool m_jpegSizeRead = false;
};
