#include "platform/appkit/PrintProgressWindow.h"

#include "platform/appkit/DocumentPresenter.h"

#include <QCloseEvent>

namespace platform::appkit {

PrintProgressWindow::PrintProgressWindow(QWidget *window)
    : QProgressDialog(window)
{
    setWindowTitle(DocumentPresenter::localized(QStringLiteral("Print")));
    setLabelText(DocumentPresenter::localized(QStringLiteral("Printing\u2026")));
    setCancelButton(nullptr);
    setRange(0, 0);
    setMinimumWidth(320);
    setWindowModality(Qt::ApplicationModal);
    // Shown at once, not after a delay: it stands for work already under way.
    setMinimumDuration(0);
    setAutoClose(false);
    setAutoReset(false);
}

void PrintProgressWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

}  // namespace platform::appkit
