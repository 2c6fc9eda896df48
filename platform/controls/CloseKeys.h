#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace platform::controls {

// Lets a window, or a panel inside one, be put away from the keyboard. Escape closes it as it
// does a dialog: the press must reach the widget itself, so a control inside that uses Escape (an
// open cell editor, a list ending its search) keeps it. The further keys given (Ctrl+W for a
// window without a menu bar to offer Close) close it from anywhere in its window. A panel inside a
// window may also take the Escape that reaches that window unused, while the panel is shown.
// Owned by the widget.
class CloseKeys : public QObject {
    Q_OBJECT
public:
    CloseKeys(QWidget *closed, std::function<void()> close, const QList<QKeySequence> &alsoClosing = {});

    // Escape reaching the widget (a panel's host window) closes the shown panel too.
    void alsoFrom(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_closed;
    std::function<void()> m_close;
};

}  // namespace platform::controls
