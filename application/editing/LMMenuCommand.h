#pragma once

#include <QString>

class QAction;

// Menu items name their command in their "action" property; the menus, the document and the
// holders that validate items read it the same way.
namespace LMMenuCommand {

// The command an item sends: its "action" property, else the action name of a platform menu item.
QString commandOf(const QAction *item);

}  // namespace LMMenuCommand
