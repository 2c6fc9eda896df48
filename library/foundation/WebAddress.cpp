#include "library/foundation/WebAddress.h"

#include "library/foundation/SheetParentWindow.h"
#include "library/foundation/VXAlert.h"

#include "platform/foundation/WebAddressOpener.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

void showUnopenedAddress(const QUrl &address, QWidget *window)
{
    // Read-only, wide enough for the address, and selected: Ctrl+C copies it at once.
    auto *field = new QLineEdit(address.toString());
    field->setObjectName(QStringLiteral("addressField"));
    field->setReadOnly(true);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(field->text()) + 16);
    // The keyboard goes to the field once the alert shows (a modal alert shows inside the call),
    // and the address is selected whenever the field has it again: the alert's window may come to
    // the front after the field took the keyboard, which lets the selection go.
    QObject::connect(qApp, &QApplication::focusChanged, field, [field](QWidget *, QWidget *now) {
        if (now == field)
            field->selectAll();
    });
    QTimer::singleShot(0, field, [field] {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
    VXAlertRequest request{VXLocalizedControlString(QStringLiteral("The address could not be opened.")),
                           VXLocalizedControlString(QStringLiteral("No browser on this computer opens it. You can copy "
                                                                   "the address and open it in a browser yourself.")),
                           {QStringLiteral("OK")},
                           window ? window : QVXExtension::windowForSheetWithView(nullptr),
                           field,
                           {}};
    // The alert lends the field back when it closes; it goes then.
    request.completion = [field = QPointer<QLineEdit>(field)](int) {
        if (field)
            field->deleteLater();
    };
    VXPresentAlert(request);
}

}  // namespace

void openWebAddress(const QUrl &address, QWidget *window)
{
    // The alert goes on the window asked for while it lasts, else on the front one.
    platform::foundation::WebAddressOpener::open(address, QCoreApplication::instance(),
                                                 [address, window = QPointer<QWidget>(window)](bool opened) {
                                                     if (!opened)
                                                         showUnopenedAddress(address, window);
                                                 });
}
