#pragma once

#include "platform/appkit/Overlay.h"

#include <QPointer>

// The borderless child window of transient interface (panels, drawers, tool tips), drawn over
// its parent window's contents since the platform may not place windows. It is the key window
// while focus is inside it, from makeKeyAndOrderFront() until focus moves elsewhere in the
// program, a click lands in its parent window outside it, or the parent window stops being
// active; it then posts the window notifier's did-resign-key notice (object: this window).
// Closing it posts will-close as any window does and detaches it. Windows attached to it are
// its child windows: while one of them is key, it counts as key too. With isChildWindow set,
// close requests go to the parent window instead. Hidden with the keyboard, it gives the keyboard
// back to the control that had it before.
class VXChildSupportWindow : public platform::appkit::Overlay {
    Q_OBJECT
    Q_PROPERTY(bool isChildWindow READ isChildWindow WRITE setIsChildWindow)
public:
    explicit VXChildSupportWindow(QWidget *parent = nullptr);
    ~VXChildSupportWindow() override;

    bool isChildWindow() const { return m_isChildWindow; }
    void setIsChildWindow(bool isChildWindow) { m_isChildWindow = isChildWindow; }

    // Shows the window over the parent window's contents, above the windows attached before.
    void addToParentWindow(QWidget *parentWindow);
    void removeFromParentWindow();
    // The window it is attached to (a window or another child support window); null when detached.
    QWidget *parentWindow() const { return m_parentWindow; }
    QList<VXChildSupportWindow *> childWindows() const;

    void makeKeyAndOrderFront();
    bool isKeyWindow() const;
    // Gives up key status (posting the notice) when it has it.
    void resignKeyWindow();

    // The close button's request: to the parent window with isChildWindow set, else close().
    void performClose();
    // Whether a close command may be sent: the parent window's answer with isChildWindow set.
    bool validateCloseCommand() const;

    // Lets interface files name the class.
    static void registerInterfaceClass();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void focusChanged(QWidget *now);
    bool contains(const QWidget *widget) const;

    bool m_isChildWindow = false;
    bool m_key = false;
    QPointer<QWidget> m_parentWindow;
    // The control that had the keyboard before this window took it.
    QPointer<QWidget> m_focusBefore;
};
