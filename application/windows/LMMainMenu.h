#pragma once

#include <QString>

class QMainWindow;
class QMenu;
class QObject;
class QWidget;

// The program's menu bar, from the interface file "MainMenu", which every window carries. An
// item names its command in its "action" property; choosing it sends the command to the
// window's document first, then to the document controller.
namespace LMMainMenu {

// Gives the window its own copy of the menu bar. Before a menu opens, the window's document
// validates its items: whether each is enabled, and its check mark, title and tool tip.
void install(QMainWindow *window);

// Sends the command as a menu item of the window does: to the window's document, else to the
// document controller. Answers whether someone performed it.
bool perform(const QString &action, QObject *sender, QWidget *window);

}  // namespace LMMainMenu
