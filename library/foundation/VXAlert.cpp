#include "library/foundation/VXAlert.h"

#include "library/foundation/SheetParentWindow.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainQueue.h"

namespace {

void setUp(platform::appkit::Alert &alert, const VXAlertRequest &request)
{
    alert.setAlertStyle(platform::appkit::Alert::Style::Informational);
    alert.setMessageText(request.messageText);
    alert.setInformativeText(request.informativeText);
    alert.setAccessoryView(request.accessoryView);
    for (const QString &title : request.buttonTitles)
        alert.addButton(title);
}

void answer(const VXAlertRequest &request, int response)
{
    using platform::appkit::Alert;
    if (request.completion)
        request.completion(response >= Alert::firstButton ? response - Alert::firstButton : -1);
}

void showPlatformAlert(const VXAlertRequest &request)
{
    if (!request.window) {
        platform::appkit::Alert alert;
        setUp(alert, request);
        answer(request, alert.runModal());
        return;
    }
    auto *sheet = new platform::appkit::Alert(request.window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    setUp(*sheet, request);
    QObject::connect(sheet, &QDialog::finished, sheet, [request](int response) { answer(request, response); });
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

VXAlertPresenter &presenter()
{
    static VXAlertPresenter current;
    return current;
}

}  // namespace

void VXSetAlertPresenter(VXAlertPresenter newPresenter)
{
    presenter() = std::move(newPresenter);
}

QString VXLocalizedControlString(const QString &key)
{
    return platform::foundation::Bundle::main().localizedString(key, key, QStringLiteral("Controls"));
}

void VXRunAlert(const QString &messageKey, const QString &informationText)
{
    VXRunAlert(messageKey, informationText, nullptr);
}

void VXRunAlert(const QString &messageKey, const QString &informationText, QWidget *window)
{
    VXPresentAlert({VXLocalizedControlString(messageKey), VXLocalizedControlString(informationText), {QStringLiteral("OK")},
                    window ? window : QVXExtension::windowForSheetWithView(nullptr), {}, {}});
}

void VXPresentAlert(const VXAlertRequest &request)
{
    if (presenter())
        presenter()(request);
    else
        showPlatformAlert(request);
}

int VXRunModalAlert(VXAlertRequest request)
{
    int chosen = -1;
    request.window = nullptr;
    request.completion = [&chosen](int button) { chosen = button; };
    VXPresentAlert(request);
    return chosen;
}

void VXPostAlert(const QString &messageKey, const QString &informationText)
{
    platform::foundation::MainQueue::async([messageKey, informationText] { VXRunAlert(messageKey, informationText); });
}

QString VXScreenshotRequest()
{
    const QString configured =
        platform::foundation::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("QVXSupportAddress")).toString();
    const QString address = configured.isEmpty() ? QStringLiteral("support@quorvanta.org") : configured;
    return QStringLiteral("Please send us a screenshot (Print Screen to ") + address + QStringLiteral(" we want hunt this bug.");
}
