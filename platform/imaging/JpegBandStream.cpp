/*
 * Decodes a JPEG on a producer thread and passes its rows to a consumer through a bounded queue.
 * The constructor settles the scale and the size before it starts the thread; from then on the
 * decoder belongs to produce(), while one mutex guards the queue, the flags and the error. A
 * single condition variable serves both directions: room in the queue for the producer, a band or
 * the end for next().
 */
#include "platform/imaging/JpegBandStream.h"

#include "platform/imaging/JpegDecoder.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::imaging {

struct JpegBandStream::Shared {
    JpegDecoder decoder;
    QSize size;   // kept apart: the decoder is the producer's once it runs
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Band> queue;
    int capacity = 1;
    bool finished = false;
    bool stopping = false;
    QString error;
    std::thread producer;

    explicit Shared(const QString &path) : decoder(path) {}

    void produce(int bandRows)
    {
        const bool grey = decoder.outputFormat() == QImage::Format_Grayscale8;
        for (int top = 0; top < size.height();) {
            QImage rows(size.width(), std::min(bandRows, size.height() - top), decoder.outputFormat());
            // Decoding runs outside the lock, so next() can take bands meanwhile; one finished
            // band may therefore wait here beyond the queue's capacity.
            const bool whole = !rows.isNull() && decoder.readRows(rows) == rows.height();
            std::unique_lock lock(mutex);
            if (!whole) {
                error = rows.isNull() ? QStringLiteral("no memory for a band of rows") : decoder.errorString();
                break;
            }
            changed.wait(lock, [this] { return stopping || int(queue.size()) < capacity; });
            if (stopping)
                break;
            // The room just found cannot vanish while unlocked, as this thread alone adds to the
            // queue, so the grey conversion need not hold up the consumer.
            lock.unlock();
            Band band{grey ? rows.convertToFormat(QImage::Format_RGB32) : std::move(rows), top};
            top += band.rows.height();
            lock.lock();
            queue.push_back(std::move(band));
            changed.notify_all();
        }
        // Reached after success, failure and stopping alike, the breaks having released the loop's
        // lock first; without the flag next() would wait forever on an empty queue.
        std::lock_guard lock(mutex);
        finished = true;
        changed.notify_all();
    }
};

JpegBandStream::JpegBandStream(const QString &path, const QSize &wantedAtLeast, int bandRows, int queuedBands)
    : m_shared(std::make_unique<Shared>(path))
{
    Shared &shared = *m_shared;
    shared.capacity = std::max(1, queuedBands);
    shared.decoder.setWantedSize(wantedAtLeast);
    shared.size = shared.decoder.outputSize();
    if (!shared.decoder.isValid()) {
        shared.error = shared.decoder.errorString();
        shared.finished = true;
        return;
    }
    shared.producer = std::thread([&shared, rows = std::max(1, bandRows)] { shared.produce(rows); });
}

JpegBandStream::~JpegBandStream()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        m_shared->changed.notify_all();
    }
    if (m_shared->producer.joinable())
        m_shared->producer.join();
}

QSize JpegBandStream::size() const
{
    return m_shared->size;
}

std::optional<JpegBandStream::Band> JpegBandStream::next()
{
    Shared &shared = *m_shared;
    std::unique_lock lock(shared.mutex);
    shared.changed.wait(lock, [&shared] { return shared.finished || !shared.queue.empty(); });
    // Bands still queued come out even after finished is set, so a failure midway yields the rows
    // decoded before it.
    if (shared.queue.empty())
        return std::nullopt;
    Band band = std::move(shared.queue.front());
    shared.queue.pop_front();
    shared.changed.notify_all();
    return band;
}

bool JpegBandStream::failed() const
{
    std::lock_guard lock(m_shared->mutex);
    return !m_shared->error.isEmpty();
}

QString JpegBandStream::errorString() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->error;
}

}  // namespace platform::imaging
