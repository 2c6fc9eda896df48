#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform::appkit {

// Tab and Shift+Tab in a window walk its controls in reading order, whenever they were made or
// moved there: panel by panel (side by side from left to right, stacked from top to bottom), and
// within a panel line by line, each line from left to right; after the last control the first
// comes again. Only controls a person can reach count: shown, enabled, taking the focus by Tab,
// and not under a child window (a drawer) standing over them.
// A control that keeps Tab for itself (a code box) keeps it. A panel that floats over the window
// for a moment (a popover) keeps Tab among its own controls while one of them has the keyboard,
// as a dialog does. The window owns it.
class ReadingOrderFocus : public QObject {
    Q_OBJECT
public:
    explicit ReadingOrderFocus(QWidget *window);
    ~ReadingOrderFocus() override;

    // Tab and Shift+Tab from a control of the panel go round the panel's controls only.
    static void keepTabWithin(QWidget *panel);
    // The panel's first control in reading order that Tab stops at, or null.
    static QWidget *firstControl(QWidget *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool moveFocus(QWidget *from, bool forward);

    QPointer<QWidget> m_window;
};

}  // namespace platform::appkit
