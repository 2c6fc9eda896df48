#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform::appkit {

// A window that opens for a control takes the keyboard at once, and once it is put away while it
// still has the keyboard, the control it came from gets the keyboard back. The window system
// alone does neither for a panel without a parent window: it leaves a helper panel unfocused, and
// gives the keyboard to whichever window it likes when the panel goes.
class KeyboardReturn : public QObject {
    Q_OBJECT
public:
    // Activates the shown window and remembers where the keyboard was, unless it was in the
    // window already (a panel brought forward again keeps the control it first came from).
    static void takeKeyboard(QWidget &opened);
    // The same for a window that took in the control the keyboard came from (a view shown full
    // screen): the control gets the keyboard back wherever it stands once the window goes.
    static void takeKeyboard(QWidget &opened, QWidget *from);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardReturn(QWidget &opened);
    void giveBack();

    QWidget &m_opened;
    QPointer<QWidget> m_origin;
};

}  // namespace platform::appkit
