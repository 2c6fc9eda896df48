// The warning list with fixture warnings at every band, one hidden and the pointer over the
// critical one's row (wide indicator with its close image, bordered buttons).
#include "Tessarine/guidance/VXWarning.h"
#include "Tessarine/guidance/VXWarningListViewController.h"
#include "Tessarine/guidance/VXWarningViewController.h"

#include "platform/appkit/View.h"

#include <QTimer>
#include <QVBoxLayout>

using namespace Tessarine;

namespace {

std::shared_ptr<VXWarning> fixtureWarning(const char *name, double level, const char *title, const char *details)
{
    auto warning = std::make_shared<VXWarning>(QString::fromLatin1(name), level);
    warning->setTitle(QString::fromLatin1(title));
    warning->setDetails(QString::fromLatin1(details));
    return warning;
}

}  // namespace

QWidget *warningList()
{
    auto *page = new platform::appkit::View;
    page->setAutoFillBackground(true);
    auto *list = new VXWarningListViewController(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list->view());

    auto critical = fixtureWarning("photos", 1.0, "Photos are missing", "Three photos of the album cannot be found.");
    critical->setFixClosure([] {});
    critical->setShowClosure([] {});
    auto serious = fixtureWarning("resolution", 0.66, "Low resolution", "A photo is printed at 120 dpi.");
    serious->setFixClosure([] {});
    serious->setCustomFixName(QStringLiteral("Replace Photo"));
    auto info = fixtureWarning("fonts", 0.2, "Font substituted", "The template's font was replaced.");
    auto hidden = fixtureWarning("colour", 0.5, "Colour profile", "The printer's profile is not installed.");
    for (const auto &warning : {critical, serious, info, hidden})
        list->addWarning(warning);
    hidden->setHidden(true);

    // The pointer is over the row once the page is on screen (its tracking would end an
    // earlier hover).
    QTimer::singleShot(0, list, [list, critical] {
        for (VXWarningViewController *row : list->controllers()) {
            if (row->warning() == critical && row->hoverView())
                row->hoverView()->setHovered(true);
        }
    });
    page->resize(460, 330);
    return page;
}
