// The progress window with a task in every state: queued, running at 43 %, running without a
// known amount, done with a result, failed with a reason and cancelled.
#include "library/help/VXProgress.h"
#include "library/help/VXProgressController.h"

#include "platform/foundation/UserDefaults.h"

#include <QUrl>
#include <QWidget>

QWidget *progressWindow()
{
    platform::foundation::UserDefaults::standard().setInteger(5, VXProgressController::maxTasksKey());
    // Controller and records live as long as the program, as the shared ones do.
    auto *controller = new VXProgressController;
    QWidget *window = controller->window();
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    const struct {
        const char *title;
        double progress;
    } tasks[] = {{"Tutorial: First steps.mp4", 3},   {"Tutorial: Templates.mp4", 0.426},
                 {"Tutorial: Text styles.mp4", 2},   {"Tutorial: Printing.mp4", -2},
                 {"Tutorial: Sharing.mp4", -1},      {"Tutorial: Effects.mp4", -3}};
    for (const auto &task : tasks) {
        auto *record = new VXProgress(QString::fromLatin1(task.title), controller);
        record->setStatusMessage(QString());
        record->setCancelBlock([] { return true; });
        if (task.progress == 3)
            record->setRelatedURL(QUrl::fromLocalFile(QStringLiteral("/tmp/First steps.mp4")));
        if (task.progress == -2)
            record->setErrorMessage(QStringLiteral("The server closed the connection."));
        record->setProgress(task.progress);
        controller->addProgressStatus(record);
    }
    return window;
}
