// The rate-us note hanging from the top edge of a document window at seven tenths of its width.
#include "library/help/VXRateUsController.h"

#include "Tessarine/foundation/QVXPalette.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"
#include "platform/imaging/QColorBridge.h"

#include <QLabel>

QWidget *rateUsNote()
{
    auto *document = new platform::appkit::View;
    document->resize(760, 480);
    document->layer().setBackgroundColor(
        platform::imaging::toQColor(Tessarine::QVXPalette::shared().color(QStringLiteral("windowBackground"))));
    auto *canvas = new QLabel(document);
    canvas->setGeometry(60, 40, 640, 400);
    canvas->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgba(0, 0, 0, 60);"));
    // The controller lives as long as the program, as the shared one does.
    auto *note = new VXRateUsController;
    note->setAppName(QStringLiteral("Quorvanta"));
    if (note->window())
        note->attachToWindow(document, VXRateUsController::anchorFraction);
    return document;
}
