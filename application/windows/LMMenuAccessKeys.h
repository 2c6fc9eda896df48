#pragma once

class QChar;
class QString;
class QWidget;

// Access keys for the menu bar and its menus, as Linux programs have them: Alt with the
// underlined letter opens a menu, the letter alone chooses an item of an open menu. A title that
// names its key already keeps it; the others take the first free letter that starts one of
// their words, else the first free letter or digit, so that no two entries of one menu share a
// key.
namespace LMMenuAccessKeys {

// The menu bar or menu given, and the menus under it.
void assign(QWidget *barOrMenu);

// The key a title marks (lower case), or a null character when it marks none.
QChar keyOf(const QString &title);

}  // namespace LMMenuAccessKeys
