/*
 * Splits reading a picture in two: readHeader answers size and alpha from the header on the
 * calling thread, while the constructor hands the full load to a worker. Worker and load share one
 * State, through which the image is passed under its mutex. The caller learns of the end by the
 * finished callback on the main queue, by asking isFinished, or by blocking in wait.
 */
#include "application/package/LMImageLoad.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/WorkerThreads.h"
#include "platform/imaging/ImageFile.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPixelFormat>
#include <QPointer>

#include <condition_variable>
#include <mutex>

// Held by shared pointer from both the load and the worker's closure, so the worker can still
// store its result after the load is destroyed. The mutex guards finished and image, which are set
// together.
struct LMImageLoad::State {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    VXCachedImage::Pointer image;
};

std::optional<LMImageLoad::Header> LMImageLoad::readHeader(const QString &path)
{
    if (platform::imaging::ImageFile::isPdf(path))
        return std::nullopt;
    QFile file(path);
    if (!platform::foundation::RegularFile::open(file))
        return std::nullopt;
    QImageReader reader(&file);
    if (!reader.canRead())
        return std::nullopt;
    QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    // The product is taken in 64 bits because 50000 x 50000 is 2.5 billion, more than a 32-bit int
    // holds.
    if (!size.isValid() || size.isEmpty() || format == QImage::Format_Invalid
        || qint64(size.width()) * size.height() > platform::imaging::ImageFile::maximumPixelCount)
        return std::nullopt;
    // The 90 degree bit is also part of the 270 degree and the mirrored quarter turns, so this one
    // test covers each case that swaps the sides: a stored 4000 x 3000 becomes 3000 x 4000.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return Header{QSizeF(size), QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha};
}

LMImageLoad::LMImageLoad(const QString &path, std::function<void()> finished, const QObject *context)
    : m_state(std::make_shared<State>())
{
    // Taken here, on the main thread, and only read there again.
    const QPointer<const QObject> owner(context);
    platform::foundation::WorkerThreads::start([state = m_state, path, finished = std::move(finished), owner] {
        VXCachedImage::Pointer image =
            VXCachedImage::cachedImageURL(path, VXCachedImage::CacheStrategy::DropAfterFiveMinutes);
        {
            std::lock_guard lock(state->mutex);
            state->image = std::move(image);
            state->finished = true;
        }
        state->done.notify_all();
        // Posted only after the result is stored and the waiters are woken, so wait() on the main
        // thread does not depend on this callback and can return before it runs.
        platform::foundation::MainQueue::async([owner, finished] {
            if (owner)
                finished();
        });
    });
}

bool LMImageLoad::isFinished() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

VXCachedImage::Pointer LMImageLoad::wait()
{
    std::unique_lock lock(m_state->mutex);
    // The condition lets a call after the end return at once and sends a spurious wake-up back to
    // waiting. The image stays in the state, so wait() can be called again.
    m_state->done.wait(lock, [this] { return m_state->finished; });
    return m_state->image;
}
