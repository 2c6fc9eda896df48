/*
 * Mirrors the controller's recent documents as menu items. The constructor and the controller's
 * change signal both lead to rebuild, which replaces the whole content, while the items call back
 * into the controller to open a document or clear the list.
 */
#include "platform/appkit/RecentDocumentsMenu.h"

#include "platform/appkit/DocumentController.h"
#include "platform/appkit/DocumentPresenter.h"

#include <QFileInfo>

namespace platform::appkit {

RecentDocumentsMenu::RecentDocumentsMenu(DocumentController &controller, QWidget *parent)
    : Menu(DocumentPresenter::localized(QStringLiteral("Open Recent")), parent)
    , m_controller(controller)
{
    connect(&controller, &DocumentController::recentDocumentsChanged, this, &RecentDocumentsMenu::rebuild);
    // The signal only tells of later changes, so the list as it stands is filled in here.
    rebuild();
}

void RecentDocumentsMenu::rebuild()
{
    clear();
    const QStringList locations = m_controller.recentDocumentLocations();
    for (const QString &location : locations) {
        QAction *item = addAction(QFileInfo(location).fileName());
        item->setToolTip(location);
        // The location is captured by copy, because the list it comes from is gone when the item
        // is chosen.
        connect(item, &QAction::triggered, this, [this, location] {
            DocumentError error;
            if (!m_controller.openDocumentWithContentsOfLocation(location, true, &error))
                DocumentPresenter::current().presentUnlessCancelled(error, nullptr);
        });
    }
    // An empty list leaves "Clear Menu" alone, with no separator above it.
    if (!locations.isEmpty())
        addSeparator();
    QAction *clearItem = addAction(DocumentPresenter::localized(QStringLiteral("Clear Menu")));
    connect(clearItem, &QAction::triggered, this, [this] { m_controller.clearRecentDocuments(); });
}

}  // namespace platform::appkit
