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
// A control that keeps Tab for itself (a code box) keeps it. The window owns it.
class ReadingOrderFocus : public QObject {
    Q_OBJECT
public:
    explicit ReadingOrderFocus(QWidget *window);
    ~ReadingOrderFocus() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool moveFocus(QWidget *from, bool forward);

    QPointer<QWidget> m_window;
};

}  // namespace platform::appkit
