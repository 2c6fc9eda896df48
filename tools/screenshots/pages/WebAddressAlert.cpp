// The alert a person gets where no browser opens a web address of the Help menu: the address
// shown, selected, in a field to copy.
#include "application/windows/LMDocumentController.h"

#include "library/foundation/VXAlert.h"
#include "library/foundation/WebAddress.h"

#include "platform/appkit/Alert.h"

#include <QUrl>

QWidget *webAddressAlert()
{
    // The request as the program makes it, shown as the platform's alert shows it.
    VXAlertRequest shown;
    VXSetAlertPresenter([&shown](const VXAlertRequest &request) { shown = request; });
    openWebAddress(QUrl(LMDocumentController::homePageAddress));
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
