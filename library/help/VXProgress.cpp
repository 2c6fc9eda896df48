/*
 * Keeps the state of one task and turns the single number its owner reports into a status, a bar
 * value, a text and a button. setProgress() is the main way in: it sorts the number into a status,
 * drops the cancel block at an end state and passes the status to setStatus(), which posts the
 * notification. The button's sign, its font and what progressAction() does all follow from the
 * status, so they have to change together.
 */
#include "library/help/VXProgress.h"

#include "library/foundation/VXAlert.h"
#include "library/foundation/WebAddress.h"
#include "library/help/VXFileViewer.h"
#include "library/help/VXProgressController.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

QString VXProgress::statusDidChangeNotification()
{
    return QStringLiteral("kVXProgressStatusDidChangeNotification");
}

VXProgress::VXProgress(const QString &title, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_statusMessage(QStringLiteral("Waiting"))
{
}

void VXProgress::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void VXProgress::setProgress(double progress)
{
    if (m_status == Failed || m_status == Canceled)
        return;
    m_progress = progress;
    int status = InProgress;
    bool indeterminate = false;
    bool keepsCancelBlock = true;
    // The tests run from the lowest value up, so values in between fall to the next limit above:
    // -2.5 is failed, -1.5 cancelled. From above -1 to below 2 the task is running with a known
    // amount.
    if (progress <= -3) {
        status = Waiting;
    } else if (progress <= -2) {
        status = Failed;
        keepsCancelBlock = false;
    } else if (progress <= -1) {
        status = Canceled;
        keepsCancelBlock = false;
    } else if (progress >= 3) {
        status = Done;
        keepsCancelBlock = false;
    } else if (progress >= 2) {
        indeterminate = true;
    }
    if (!keepsCancelBlock)
        m_cancelBlock = {};
    emit progressChanged();
    setStatus(status);
    // The status text of a running task shows the percentage, which moved even when the status
    // did not.
    emit statusChanged();
    emit statusMessageChanged();
    if (indeterminate != m_indeterminate)
        setIndeterminate(indeterminate);
}

double VXProgress::progressBarValue() const
{
    // The stored number can lie outside the bar's range: a report of 2 gives 0.9999, one of -3
    // gives 0.
    return m_status == Done ? 1.0 : std::clamp(m_progress, 0.0, 0.9999);
}

void VXProgress::setStatus(int status)
{
    const int old = m_status;
    // Stored before the signals go out, so that listeners read the new status. An unchanged status
    // is not announced here; setProgress() does that itself.
    m_status = status;
    if (old == status)
        return;
    emit statusChanged();
    emit statusMessageChanged();
    emit cancelableChanged();
    platform::foundation::NotificationCenter::defaultCenter().post(statusDidChangeNotification(), this);
}

QString VXProgress::statusMessage() const
{
    // An empty text that is not null counts as set and is shown as it is.
    if (!m_statusMessage.isNull())
        return m_statusMessage;
    switch (m_status) {
    case Failed:
        return QStringLiteral("Failed");
    case Canceled:
        return QStringLiteral("Canceled");
    case Done:
        return QStringLiteral("Done");
    case InProgress:
        if (m_indeterminate)
            return QStringLiteral("In Progress");
        // Rounded to whole percent: 0.426 becomes "43 %".
        return QStringLiteral("%1 %").arg(m_progress * 100, 0, 'f', 0);
    default:
        return QStringLiteral("Waiting");
    }
}

void VXProgress::setStatusMessage(const QString &message)
{
    m_statusMessage = message;
    emit statusMessageChanged();
}

void VXProgress::setErrorMessage(const QString &message)
{
    m_errorMessage = message;
    emit errorMessageChanged();
    emit cancelableChanged();
}

void VXProgress::setRelatedURL(const QUrl &url)
{
    m_relatedURL = url;
    emit relatedURLChanged();
    // The address decides whether a finished task's button does anything and which sign it has;
    // buttonTitle has no signal of its own but shares this one.
    emit cancelableChanged();
}

void VXProgress::setIndeterminate(bool indeterminate)
{
    m_indeterminate = indeterminate;
    emit indeterminateChanged();
    emit statusMessageChanged();
}

void VXProgress::setActivated(bool activated)
{
    if (activated == m_activated)
        return;
    m_activated = activated;
    emit activatedChanged();
}

void VXProgress::setCancelBlock(CancelBlock block)
{
    m_cancelBlock = std::move(block);
    emit cancelableChanged();
}

bool VXProgress::cancelable() const
{
    switch (m_status) {
    case Waiting:
        return true;
    case Done:
        return !m_relatedURL.isEmpty();
    case Failed:
        return !m_errorMessage.isEmpty();
    default:
        return hasCancelBlock();
    }
}

// The desktop has no symbol font everywhere: the signs come from Unicode.
QString VXProgress::buttonTitle() const
{
    if (m_status == Done && !m_relatedURL.isEmpty())
        return QStringLiteral("\u2197");
    if (m_status == Failed)
        return QStringLiteral("\u26A0");
    return QStringLiteral("\u00D7");
}

QFont VXProgress::buttonFont() const
{
    QFont font;
    // Same conditions as in buttonTitle(), since each size belongs to a sign; the cross keeps the
    // default font.
    if (m_status == Done && !m_relatedURL.isEmpty())
        font.setPointSizeF(11);
    else if (m_status == Failed)
        font.setPointSizeF(13);
    return font;
}

void VXProgress::cancel()
{
    // A queued task has nothing running to stop: its start block is dropped and it leaves the
    // list, with the status still Waiting.
    if (m_status == Waiting) {
        m_startBlock = {};
        if (m_controller)
            m_controller->removeProgress(this);
        return;
    }
    // A block that answers false leaves the task running and its status unchanged.
    if (m_cancelBlock && m_cancelBlock())
        setProgress(-1);
}

void VXProgress::progressAction()
{
    if (m_status == Done) {
        // Does nothing when the finished task has no address.
        openURL();
    } else if (m_status == Failed) {
        VXAlertRequest request;
        request.messageText = m_errorMessage;
        request.buttonTitles = {QStringLiteral("OK")};
        VXRunModalAlert(request);
    } else {
        cancel();
    }
}

void VXProgress::openURL()
{
    if (m_relatedURL.isEmpty())
        return;
    if (m_relatedURL.isLocalFile())
        VXRevealInFileViewer(m_relatedURL.toLocalFile());
    else
        openWebAddress(m_relatedURL);
}
