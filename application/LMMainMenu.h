#pragma once

class QMainWindow;
class QMenu;

// The program's menu bar, from the interface file "MainMenu", which every window carries. An
// item names its command in its "action" property; choosing it sends the command to the
// window's document first, then to the document controller.
namespace LMMainMenu {

// Gives the window its own copy of the menu bar.
void install(QMainWindow *window);

}  // namespace LMMainMenu
