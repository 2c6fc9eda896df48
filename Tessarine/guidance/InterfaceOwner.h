#pragma once

class QObject;
class QWidget;

namespace Tessarine {

// Makes the controller that loaded an interface file the target of every control in it that
// names an action and has no target yet, as the file's owner.
void targetActionsAtOwner(QWidget *root, QObject *owner);

}  // namespace Tessarine
