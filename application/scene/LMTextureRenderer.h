#pragma once

#include "platform/foundation/OperationQueue.h"
#include "platform/imaging/Image.h"

#include <QImage>

#include <functional>
#include <memory>

// Turns a holder's finished images into textures off the main thread, one at a time: while a
// render is in flight only the newest image waits, so a drag's many results become at most two
// renders, and an older render never lands after a newer one. Completions arrive on the main
// queue, never after the renderer is gone. Main thread only, except for the conversion.
class LMTextureRenderer {
public:
    using Conversion = std::function<QImage(const platform::imaging::Image &)>;
    // The image that was rendered and its texture.
    using Completion = std::function<void(const platform::imaging::Image &, const QImage &)>;

    explicit LMTextureRenderer(Completion completion);
    ~LMTextureRenderer();

    // A null image is ignored. The conversion runs on a render thread: it must hold copies of
    // what it reads.
    void render(const platform::imaging::Image &image, Conversion conversion);

    bool isBusy() const { return !m_rendering.isNull(); }
    const platform::imaging::Image &renderingImage() const { return m_rendering; }
    const platform::imaging::Image &waitingImage() const { return m_waiting; }
    // Blocks until the job in flight has run (its completion still waits for the main queue).
    void waitForJob();

private:
    void start(const platform::imaging::Image &image, Conversion conversion);
    void finished(const platform::imaging::Image &image, const QImage &texture);

    Completion m_completion;
    platform::imaging::Image m_rendering;
    platform::imaging::Image m_waiting;
    Conversion m_waitingConversion;
    std::shared_ptr<LMTextureRenderer *> m_self;
    platform::foundation::OperationQueue m_queue;
};
