/*
 * Hands ProgressWindow the print texts but no cancel callback, which is what leaves it without a
 * button and deaf to Escape.
 */
#include "platform/appkit/PrintProgressWindow.h"

#include "platform/appkit/DocumentPresenter.h"

namespace platform::appkit {

PrintProgressWindow::PrintProgressWindow(QWidget *window)
    : ProgressWindow(window, DocumentPresenter::localized(QStringLiteral("Print")),
                     DocumentPresenter::localized(QStringLiteral("Printing\u2026")))
{
    setWindowModality(Qt::ApplicationModal);
}

}  // namespace platform::appkit
