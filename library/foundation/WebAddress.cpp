#include "library/foundation/WebAddress.h"

#include "library/foundation/SheetParentWindow.h"
#include "library/foundation/VXAlert.h"

#include "platform/foundation/Log.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QUrl>

void openWebAddress(const QUrl &address, QWidget *window)
{
    if (QDesktopServices::openUrl(address))
        return;
    platform::foundation::Log::warning(QStringLiteral("no browser opened ") + address.toString());
    // Read-only, wide enough for the address, and selected: Ctrl+C copies it at once.
    auto *field = new QLineEdit(address.toString());
    field->setObjectName(QStringLiteral("addressField"));
    field->setReadOnly(true);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(field->text()) + 16);
    // The keyboard goes to the field once the alert shows (a modal alert shows inside the call).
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
