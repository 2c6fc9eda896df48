#pragma once

#include <QObject>

// Lets the menu bar's keys reach their items while a text field has the keyboard. A field claims
// every key it has a meaning for, also the line movements of the desktop's key scheme (Ctrl+E
// goes to the end of the line), so that Ctrl+E would never export from the Turn field. A key a
// menu item of the field's window carries goes to the item instead, except the field's own
// editing keys (copy, cut, paste, undo, redo, select all, delete), which stay the field's.
class LMMenuKeysFirst : public QObject {
    Q_OBJECT
public:
    // Installs the one filter of the program, once.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
