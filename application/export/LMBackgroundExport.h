#pragma once

#include "platform/appkit/ProgressWindow.h"
#include "platform/imaging/Image.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

// One export's picture rendered and written as a JPEG on a worker thread while the program goes
// on. The file is written beside the target and put in its place on the main thread, only when
// whole and not cancelled, so the target never holds half a picture and a failure leaves what
// stood there. Cancelling (the progress window's Cancel, or the export going with its document)
// stops the writing after the strip under way; the object waits for its worker when it goes.
class LMBackgroundExport : public QObject {
    Q_OBJECT
public:
    // Made on the main thread, run on the worker: it must read nothing the main thread changes
    // (LMThemeController::Render is such).
    using Picture = std::function<platform::imaging::Image()>;
    enum class Outcome { written, failed, cancelled };
    // Told on the main thread how the export ended; a failure's reason for the person.
    using Finished = std::function<void(Outcome outcome, const QString &failure)>;

    LMBackgroundExport(Picture picture, const QSize &size, const QString &path, const QByteArray &metadata,
                       QObject *parent = nullptr);
    ~LMBackgroundExport() override;

    // The window, over `window`, that shows how far the export has come and cancels it.
    void showProgressOver(QWidget *window, const QString &title, const QString &label);
    platform::appkit::ProgressWindow *progressWindow() const { return m_progress; }
    void start(Finished finished);
    void cancel();
    bool isRunning() const { return m_running; }

    // Renders the picture and writes it as a JPEG with the metadata in one pass, strip by strip,
    // at `path` itself; false when it could not be written or `stripWritten` stopped it.
    static bool writeJpeg(const platform::imaging::Image &image, const QSize &size, const QString &path,
                          const QByteArray &metadata, const std::function<bool(double)> &stripWritten = {});

private:
    struct Work;
    void finish();

    std::shared_ptr<Work> m_work;
    QPointer<platform::appkit::ProgressWindow> m_progress;
    Finished m_finished;
    bool m_running = false;
};
