/*
 * Resolves a menu item's command; a missing and an empty property alike fall back to the
 * platform's name.
 */
#include "application/editing/LMMenuCommand.h"

#include "platform/appkit/Menu.h"

#include <QAction>

namespace LMMenuCommand {

QString commandOf(const QAction *item)
{
    const QString action = item->property("action").toString();
    return action.isEmpty() ? platform::appkit::Menu::actionName(item) : action;
}

}  // namespace LMMenuCommand
