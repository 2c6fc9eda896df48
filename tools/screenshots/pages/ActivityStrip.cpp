// A document-sized window with the activity strip slid down from its top edge, telling of a
// running activity.
#include "library/help/VXActivityPanel.h"

#include "Tessarine/foundation/QVXPalette.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"
#include "platform/imaging/QColorBridge.h"

#include <QLabel>
#include <QProgressBar>

QWidget *activityStrip()
{
    auto *page = new platform::appkit::View;
    page->resize(480, 200);
    page->layer().setBackgroundColor(
        platform::imaging::toQColor(Tessarine::QVXPalette::shared().color(QStringLiteral("windowBackground"))));
    auto *panel = new VXActivityPanel(page);
    panel->setXLocation(110);
    panel->setWindow(page);
    // As after the slide in: the strip in sight, the indicator busy.
    panel->messageTF()->setText(QStringLiteral("Downloading templates ..."));
    panel->progressIndicator()->setRange(0, 0);
    panel->view()->move(110, 0);
    return page;
}
