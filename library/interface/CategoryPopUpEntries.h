#pragma once

#include <QString>
#include <QStringList>

class QAction;

namespace platform::controls {
class PopUpButton;
}

// Pop-up lists with category headers.
namespace QVXExtension {

// Adds one item per entry, each localised through VXLocalizeHelper: "-" adds a separator; an
// entry ending in "-" is a header (without the "-", choosing it does nothing) that opens a
// category; an entry that starts with the open category's name and is longer adds an indented
// item titled with the rest and the category; any other entry adds a plain item and closes it.
void addEntries(platform::controls::PopUpButton &popUp, const QStringList &entries);
// An item titled "title category", the category drawn light grey, when a category is given;
// else titled "title". Items of the same title stay side by side.
QAction *addEntryWithTitle(platform::controls::PopUpButton &popUp, const QString &title, const QString &category);

}  // namespace QVXExtension
