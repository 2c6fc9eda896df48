/*
 * Adapts QProgressDialog to work whose owner decides when it ends. Whether a cancel callback was
 * given settles how the window reacts: with one, the button, Escape and closing all meet in the
 * canceled signal, which runs it.
 */
#include "platform/appkit/ProgressWindow.h"

#include "platform/appkit/DocumentPresenter.h"

#include <QCloseEvent>

#include <algorithm>

namespace platform::appkit {

namespace {

constexpr int steps = 1000;

}  // namespace

ProgressWindow::ProgressWindow(QWidget *window, const QString &title, const QString &label, std::function<void()> cancel)
    : QProgressDialog(window)
    , m_cancel(std::move(cancel))
{
    setWindowTitle(title);
    setLabelText(label);
    if (m_cancel) {
        setCancelButtonText(DocumentPresenter::localized(QStringLiteral("Cancel")));
        connect(this, &QProgressDialog::canceled, this, [this] {
            if (m_cancel)
                m_cancel();
        });
    } else {
        setCancelButton(nullptr);
    }
    setRange(0, 0);
    setMinimumWidth(320);
    // Shown at once, not after a delay: it stands for work already under way.
    setMinimumDuration(0);
    // Otherwise reaching the maximum would reset and hide the dialog before its owner is done.
    setAutoClose(false);
    setAutoReset(false);
}

void ProgressWindow::setShareDone(double share)
{
    // The first report ends the busy state that the range 0 to 0 stands for.
    if (maximum() != steps)
        setRange(0, steps);
    // A share of 0.25 gives 250, and 1.2 is held at 1000.
    setValue(int(std::clamp(share, 0.0, 1.0) * steps));
}

void ProgressWindow::reject()
{
    // The base reject is not called, as it would hide the dialog even without a callback.
    if (m_cancel)
        emit canceled();
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    if (m_cancel)
        emit canceled();
    event->ignore();
}

}  // namespace platform::appkit
