#pragma once

#include "library/interface/VXWindowController.h"
#include "platform/foundation/NotificationCenter.h"

#include "platform/controls/ScrollView.h"

#include <QList>
#include <QPointer>

class VXProgress;

// The progress window: lists every task record in the order added, starts queued tasks while
// fewer than "ProgressMaxTasks" run, and lets the user cancel a task, open its result, read its
// failure, and clear finished rows. One shared controller serves the program.
class VXProgressController : public VXWindowController {
    Q_OBJECT
    Q_PROPERTY(int maxTasks READ maxTasks WRITE setMaxTasks)
public:
    static QString showProgressWhenAddingKey();
    static QString maxTasksKey();

    // Made on first use; the first controller made becomes the shared one.
    static VXProgressController *sharedController();

    explicit VXProgressController(QObject *parent = nullptr);
    ~VXProgressController() override;

    const QList<VXProgress *> &progressStati() const { return m_progressStati; }
    platform::controls::ScrollView *scrollView() const { return m_scrollView; }

    // A record already listed is left as it is. Shows the window when the user asked for it,
    // scrolls to the new row on a later pass and starts queued tasks.
    void addProgressStatus(VXProgress *progress);
    void removeProgress(VXProgress *progress);
    // Removes the finished, cancelled and failed records.
    void clean();
    void maxTasksUpdated() { verifyStarted(); }
    // Starts queued records, in list order, while fewer than maxTasks run.
    void verifyStarted();
    // With tasks queued or running, asks whether to quit; quitting cancels the running ones.
    bool canQuit();

    int maxTasks() const;
    // At least 1.
    void setMaxTasks(int count);
    int runningTasks() const;

signals:
    void progressStatiChanged();

protected:
    void windowDidLoad() override;
    void loadWindow() override;

private:
    void rebuildRows();
    void scrollToEnd();

    QList<VXProgress *> m_progressStati;
    QPointer<platform::controls::ScrollView> m_scrollView;
    platform::foundation::ObserverToken m_statusObserver;
};
