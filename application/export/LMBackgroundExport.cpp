/*
 * Runs one export across two threads that share a reference-counted Work. The worker renders the
 * picture, writes it to a temporary path and marks itself stopped; the main thread shows progress,
 * takes cancellation and finally moves the file into place. Whatever the worker has to tell the
 * object travels through the main queue, where the owner pointer is checked first. The destructor
 * waits for the stopped mark, not for the queued finish.
 */
#include "application/export/LMBackgroundExport.h"

#include "library/foundation/VXAlert.h"
#include "platform/appkit/ProgressWindow.h"
#include "platform/appkit/SafeSaveLocation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/WorkerThreads.h"
#include "platform/imaging/Context.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

using platform::foundation::MainQueue;

// What the worker shares with the main thread. `owner` and `location` belong to the main thread.
struct LMBackgroundExport::Work {
    Picture picture;
    QSize size;
    QByteArray metadata;
    std::unique_ptr<platform::appkit::SafeSaveLocation> location;
    QString writingPath;
    QPointer<LMBackgroundExport> owner;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> written{false};
    std::mutex mutex;
    std::condition_variable ended;
    // Guarded by the mutex and announced through `ended`; the destructor waits for it.
    bool stopped = false;
};

LMBackgroundExport::LMBackgroundExport(Picture picture, const QSize &size, const QString &path,
                                       const QByteArray &metadata, QObject *parent)
    : QObject(parent)
    , m_work(std::make_shared<Work>())
{
    m_work->picture = std::move(picture);
    m_work->size = size;
    m_work->metadata = metadata;
    m_work->location = std::make_unique<platform::appkit::SafeSaveLocation>(path);
    // Copied out now so that the worker needs only this string and leaves `location` to the main
    // thread.
    m_work->writingPath = m_work->location->writingPath();
    m_work->owner = this;
}

LMBackgroundExport::~LMBackgroundExport()
{
    cancel();
    // The worker writes into the hidden folder the location removes: it ends first.
    std::unique_lock lock(m_work->mutex);
    // An export that never started, or has finished, has m_running false and passes at once.
    // Waiting for finish() instead would hang, because it is queued to the very thread that waits
    // here.
    m_work->ended.wait(lock, [this] { return m_work->stopped || !m_running; });
    lock.unlock();
    m_work->location.reset();
    delete m_progress;
}

void LMBackgroundExport::showProgressOver(QWidget *window, const QString &title, const QString &label)
{
    m_progress = new platform::appkit::ProgressWindow(window, title, label, [this] { cancel(); });
    m_progress->setWindowModality(Qt::NonModal);
    m_progress->show();
}

bool LMBackgroundExport::writeJpeg(const platform::imaging::Image &image, const QSize &size, const QString &path,
                                   const QByteArray &metadata, const std::function<bool(double)> &stripWritten)
{
    // A picture without its metadata is no finished export either.
    return !image.isNull() && !path.isEmpty() && !metadata.isEmpty()
           && platform::imaging::Context().write(image, QRectF(QPointF(0, 0), size), path, "jpg", metadata, stripWritten);
}

void LMBackgroundExport::start(Finished finished)
{
    m_finished = std::move(finished);
    m_running = true;
    // The worker holds the shared Work and not the object, so the data outlives an object
    // destroyed meanwhile.
    platform::foundation::WorkerThreads::start([work = m_work] {
        if (!work->cancelled) {
            const platform::imaging::Image image = work->picture ? work->picture() : platform::imaging::Image();
            work->written = writeJpeg(image, work->size, work->writingPath, work->metadata, [work](double share) {
                // Widgets may be touched only on the main thread, so the share is queued there; by
                // the time it runs the object or its window may be gone.
                MainQueue::async([work, share] {
                    if (work->owner && work->owner->m_progress && !work->cancelled)
                        work->owner->m_progress->setShareDone(share);
                });
                // Answering false stops the writing, so cancelling takes effect between strips.
                return !work->cancelled;
            });
        }
        {
            // Set under the mutex so that the destructor cannot miss the notification between
            // testing the flag and going to sleep.
            const std::lock_guard lock(work->mutex);
            work->stopped = true;
        }
        work->ended.notify_all();
        MainQueue::async([work] {
            // An object destroyed in the meantime leaves a null owner, and its callback is then
            // not called.
            if (work->owner)
                work->owner->finish();
        });
    });
}

void LMBackgroundExport::cancel()
{
    // Only a request: rendering already under way runs to its end, and isRunning() stays true
    // until finish() has run.
    m_work->cancelled = true;
    if (m_progress)
        m_progress->hide();
}

void LMBackgroundExport::finish()
{
    if (!m_running)
        return;
    m_running = false;
    if (m_progress)
        m_progress->hide();
    Outcome outcome = Outcome::cancelled;
    QString failure;
    // Decided here, on the main thread, where Cancel is pressed: a cancelled export never
    // reaches the target, however far the worker came.
    if (!m_work->cancelled) {
        outcome = Outcome::failed;
        // An empty path also leaves `written` false, so it is asked first to report the location's
        // own reason. The destination is replaced only once both tests have passed.
        if (m_work->writingPath.isEmpty())
            failure = m_work->location->errorString();
        else if (!m_work->written)
            failure = VXLocalizedControlString(QStringLiteral("The picture could not be written."));
        else if (const std::optional<QString> notReplaced = m_work->location->replaceDestination())
            failure = *notReplaced;
        else
            outcome = Outcome::written;
    }
    // The hidden folder and whatever is left in it go now.
    m_work->location.reset();
    if (outcome == Outcome::failed)
        platform::foundation::Log::warning(QStringLiteral("Export not written: ") + failure);
    // Called last, when the running flag is down and the temporary files are released.
    if (m_finished)
        m_finished(outcome, failure);
}
