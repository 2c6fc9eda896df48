#include "library/foundation/VXAlert.h"

#include "library/foundation/NSWindow+QVXExtension.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainQueue.h"

#include <QMessageBox>

namespace {

void showMessageBox(const VXAlertRequest &request)
{
    auto *box = new QMessageBox(request.window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Information);
    // Texts may hold file names: never read them as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.messageText);
    box->setInformativeText(request.informativeText);
    for (const QString &title : request.buttonTitles)
        box->addButton(title, QMessageBox::AcceptRole);
    if (request.window) {
        box->setWindowModality(Qt::WindowModal);
        box->open();
    } else {
        box->exec();
    }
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
    VXAlertRequest request{VXLocalizedControlString(messageKey), VXLocalizedControlString(informationText),
                           {QStringLiteral("OK")}, QVXExtension::windowForSheetWithView(nullptr)};
    if (presenter())
        presenter()(request);
    else
        showMessageBox(request);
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
    return QStringLiteral("Please send us a screenshot (cmd+shift+3 to ") + address + QStringLiteral(" we want hunt this bug.");
}
