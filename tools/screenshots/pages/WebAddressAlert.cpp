// The alert a person gets where no browser opens a web address of the Help menu: the address
// shown, selected, in a field to copy.
#include "application/windows/LMDocumentController.h"

#include "library/foundation/VXAlert.h"
#include "library/foundation/WebAddress.h"

#include "platform/appkit/Alert.h"

#include "EventLoopWait.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

QWidget *webAddressAlert()
{
    // The request as the program makes it, shown as the platform's alert shows it.
    // A desktop without the opener: the search path is an empty folder while the program asks.
    VXAlertRequest shown;
    bool answered = false;
    VXSetAlertPresenter([&shown, &answered](const VXAlertRequest &request) {
        shown = request;
        answered = true;
    });
    const QByteArray searchPath = qgetenv("PATH");
    const QTemporaryDir noPrograms;
    qputenv("PATH", QFile::encodeName(noPrograms.path()));
    openWebAddress(QUrl(LMDocumentController::homePageAddress));
    runEventLoopUntil([&answered] { return answered; });
    qputenv("PATH", searchPath);
    VXSetAlertPresenter({});
    auto *alert = new platform::appkit::Alert;
    alert->setAlertStyle(platform::appkit::Alert::Style::Informational);
    alert->setMessageText(shown.messageText);
    alert->setInformativeText(shown.informativeText);
    alert->setAccessoryView(shown.accessoryView);
    for (const QString &title : shown.buttonTitles)
        alert->addButton(title);
    alert->adjustSize();
    return alert;
}
