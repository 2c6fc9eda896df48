/*
 * Replaces the texts of a menu by their entries in a string table, looked up by the text the menu
 * shows. Each translation first asks tableName() whether there is anything to do, then sets the
 * menu's title and walks the items and submenus. The static call does the same through a
 * controller shared by table name.
 */
#include "library/interface/VXMenuTranslationController.h"

#include "library/resources/LocalizedText.h"

#include <QAction>
#include <QHash>

#include <memory>

using platform::foundation::Bundle;

VXMenuTranslationController::VXMenuTranslationController(QObject *parent) : QObject(parent) {}

const Bundle &VXMenuTranslationController::bundle() const
{
    return m_bundle ? *m_bundle : Bundle::main();
}

std::optional<QString> VXMenuTranslationController::tableName() const
{
    const auto path = bundle().pathForResource(m_tableName, QStringLiteral("strings"));
    if (!path || path->contains(QLatin1String("en.lproj")))
        return std::nullopt;
    return m_tableName;
}

void VXMenuTranslationController::awakeFromNib()
{
    translate();
    // Deferred to the event loop, so the object must be on the heap but outlives this call.
    if (m_releaseWhenDone)
        deleteLater();
}

void VXMenuTranslationController::translate()
{
    translateMenu(m_menu);
}

void VXMenuTranslationController::translateMenu(QMenu *menu)
{
    // Resolved once here and handed down, so the whole tree uses one table.
    const auto table = tableName();
    if (!menu || !table)
        return;
    menu->setTitle(bundle().localizedString(menu->title(), menu->title(), *table));
    translateItems(menu, *table);
}

// A submenu's title is the title of the item that holds it, so it is translated once, as the item.
void VXMenuTranslationController::translateItems(QMenu *menu, const QString &table)
{
    for (QAction *item : menu->actions()) {
        if (item->isSeparator())
            continue;
        item->setText(QVXExtension::localizedForBundle(item->text(), &bundle(), table));
        if (QMenu *submenu = item->menu())
            translateItems(submenu, table);
    }
}

VXMenuTranslationController &VXMenuTranslationController::sharedControllerForTable(const QString &tableName)
{
    static QHash<QString, std::shared_ptr<VXMenuTranslationController>> controllers;
    // A new name inserts an empty pointer, filled just below. The map holds pointers, so returned
    // references survive its growth.
    auto &controller = controllers[tableName];
    if (!controller) {
        controller = std::make_shared<VXMenuTranslationController>();
        controller->setTableName(tableName);
    }
    return *controller;
}

void VXMenuTranslationController::translateMenu(QMenu *menu, const QString &tableName)
{
    sharedControllerForTable(tableName).translateMenu(menu);
}
