/*
 * Runs one conversion at a time on an operation queue and brings its texture back through the main
 * queue. A request either starts a job or takes the single waiting slot, and finished reports the
 * result before starting what waits. The image being rendered doubles as the busy flag, set in
 * start and cleared in finished.
 */
#include "application/scene/LMTextureRenderer.h"

#include "platform/foundation/MainQueue.h"

#include <utility>

using platform::imaging::Image;

LMTextureRenderer::LMTextureRenderer(Completion completion)
    : m_completion(std::move(completion)),
      m_self(std::make_shared<LMTextureRenderer *>(this))
{
}

LMTextureRenderer::~LMTextureRenderer()
{
    // Completions still queued find no renderer; the queue waits for the job in flight.
    *m_self = nullptr;
}

void LMTextureRenderer::render(const Image &image, Conversion conversion)
{
    if (image.isNull())
        return;
    if (isBusy()) {
        // With A in flight, B and then C leave only C here: A and C are rendered, B never is.
        m_waiting = image;
        m_waitingConversion = std::move(conversion);
        return;
    }
    start(image, std::move(conversion));
}

void LMTextureRenderer::waitForJob()
{
    m_queue.waitUntilAllOperationsAreFinished();
}

void LMTextureRenderer::start(const Image &image, Conversion conversion)
{
    m_rendering = image;
    std::weak_ptr<LMTextureRenderer *> self = m_self;
    m_queue.addOperation([conversion = std::move(conversion), image, self] {
        const QImage texture = conversion(image);
        platform::foundation::MainQueue::async([image, texture, self] {
            if (const auto owner = self.lock(); owner && *owner)
                (*owner)->finished(image, texture);
        });
    });
}

void LMTextureRenderer::finished(const Image &image, const QImage &texture)
{
    // Called while still busy, so a render requested from inside the completion waits and is
    // started below.
    m_completion(image, texture);
    m_rendering = {};
    if (!m_waiting.isNull()) {
        const Image next = m_waiting;
        m_waiting = {};
        start(next, std::exchange(m_waitingConversion, {}));
    }
}
