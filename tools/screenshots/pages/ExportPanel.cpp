// The export drawer's panel of a 3:2 document: "Save to Disk" open with the size of the large
// choice; the sharing row open with the desktop's ways to share the prepared picture; and "Save to
// Disk" open with the keyboard on the header of the row below it, as Tab and Down bring it.
#include "application/windows/LMDocument.h"
#include "application/export/LMExportController.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMThemeController.h"

#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXListViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

namespace {

QWidget *exportPanel(bool sharing, bool keyboardOnSecondRow = false)
{
    LMPlaceholderView::registerWithFactory();
    platform::foundation::UserDefaults::standard().setBool(false, LMExportController::autoOpenSharingKey);
    std::shared_ptr<LMDocument> document = LMDocument::documentWithTemplate(
        platform::foundation::Bundle::main().pathForResource(QStringLiteral("Blank - Classical"), QStringLiteral("Quorvanta")).value_or(QString()),
        nullptr);
    if (!document)
        return nullptr;
    document->makeWindows();
    // The rows open on a clock of our own, run to the end before the picture.
    static platform::foundation::ManualClock clock(1000);
    platform::foundation::Clock::setCurrent(&clock);
    LMExportController *panel = document->theme()->exportController();
    QWidget *view = panel->view();
    view->setParent(nullptr);
    view->resize(300, 520);
    view->show();
    if (sharing) {
        panel->listController()->setSelectedRow(panel->mountainEntry());
        panel->generateSharing(false);
        // The picture is prepared on a worker; its buttons come once it is written.
        for (QDeadlineTimer deadline(60000); !panel->runningExports().isEmpty() && !deadline.hasExpired();)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    for (int step = 1; step <= 30; ++step) {
        clock.setNow(1000 + step * 0.05);
        QApplication::processEvents();
    }
    platform::foundation::Clock::setCurrent(nullptr);
    if (keyboardOnSecondRow) {
        // Once the page is shown, as the keys would.
        QWidget *header = panel->libraryEntry()->header();
        QTimer::singleShot(0, header, [header] {
            header->window()->activateWindow();
            header->setFocus(Qt::TabFocusReason);
        });
    }
    new std::shared_ptr<LMDocument>(document);
    return view;
}

}  // namespace

QWidget *exportPanelDisk()
{
    return exportPanel(false);
}

QWidget *exportPanelSharing()
{
    return exportPanel(true);
}

QWidget *exportPanelKeyboard()
{
    return exportPanel(false, true);
}
