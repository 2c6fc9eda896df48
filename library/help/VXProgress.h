#pragma once

#include "library/help/VXProgressController.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

// One background task as the progress window shows it. The owner reports through the progress:
// -3 queued, 0...1 the fraction done, 2 running without a known amount, 3 done, -1 cancelled,
// -2 failed; each report also sets the status. Failed and cancelled are final: later reports are
// ignored. Every property announces its changes so that a row can follow the record.
class VXProgress : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(double progressBarValue READ progressBarValue NOTIFY progressChanged)
    Q_PROPERTY(int status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage WRITE setStatusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QUrl relatedURL READ relatedURL WRITE setRelatedURL NOTIFY relatedURLChanged)
    Q_PROPERTY(bool indeterminate READ indeterminate WRITE setIndeterminate NOTIFY indeterminateChanged)
    Q_PROPERTY(bool activated READ activated WRITE setActivated NOTIFY activatedChanged)
    Q_PROPERTY(bool cancelable READ cancelable NOTIFY cancelableChanged)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY cancelableChanged)
public:
    enum Status { Waiting = -3, Failed = -2, Canceled = -1, InProgress = 0, Done = 1 };
    Q_ENUM(Status)

    static QString statusDidChangeNotification();

    explicit VXProgress(const QString &title = QString(), QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    double progress() const { return m_progress; }
    void setProgress(double progress);
    // 1 only when done; the bar stops short of full while the task runs.
    double progressBarValue() const;
    int status() const { return m_status; }
    void setStatus(int status);
    // The explicit text, or, when none is set (a null text), the text of the status.
    QString statusMessage() const;
    void setStatusMessage(const QString &message);
    QString errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString &message);
    QUrl relatedURL() const { return m_relatedURL; }
    void setRelatedURL(const QUrl &url);
    bool indeterminate() const { return m_indeterminate; }
    void setIndeterminate(bool indeterminate);
    bool activated() const { return m_activated; }
    void setActivated(bool activated);
    VXProgressController *controller() const { return m_controller; }
    void setController(VXProgressController *controller) { m_controller = controller; }

    // Answers whether the running task was cancelled.
    using CancelBlock = std::function<bool()>;
    bool hasCancelBlock() const { return bool(m_cancelBlock); }
    void setCancelBlock(CancelBlock block);
    using StartBlock = std::function<void()>;
    bool hasStartBlock() const { return bool(m_startBlock); }
    const StartBlock &startBlock() const { return m_startBlock; }
    void setStartBlock(StartBlock block) { m_startBlock = std::move(block); }

    // What the row's button does now: open the result when done, tell the failure when failed,
    // else cancel; and whether there is anything to do.
    bool cancelable() const;
    // One symbol: open when done with a result, the failure sign when failed, else a cross.
    QString buttonTitle() const;
    QFont buttonFont() const;

    // A queued task leaves the list; a running one is asked to stop through its cancel block.
    void cancel();
    void progressAction();
    // A file is shown in the desktop's file manager, anything else opened as an address.
    void openURL();

signals:
    void titleChanged();
    void progressChanged();
    void statusChanged();
    void statusMessageChanged();
    void errorMessageChanged();
    void relatedURLChanged();
    void indeterminateChanged();
    void activatedChanged();
    void cancelableChanged();

private:
    QString m_title;
    double m_progress = 0;
    int m_status = InProgress;
    QString m_statusMessage;
    QString m_errorMessage;
    QUrl m_relatedURL;
    bool m_indeterminate = false;
    bool m_activated = false;
    QPointer<VXProgressController> m_controller;
    CancelBlock m_cancelBlock;
    StartBlock m_startBlock;
};
