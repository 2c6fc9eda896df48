#pragma once

#include <QWidget>

namespace platform::appkit {

// A top-level window of one of the kinds the program uses. A floating panel stays above its
// parent window and does not take the program's place in the task list; a sheet is modal to
// its parent window; a frameless window has no title bar (borderless HUDs and splash windows).
class Window : public QWidget {
    Q_OBJECT
public:
    enum class Style { Document, FloatingPanel, Frameless, Sheet };

    explicit Window(Style style, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    // The window is the active one (it receives key events).
    bool isKeyWindow() const { return isActiveWindow(); }
    void makeKeyAndOrderFront();
    // Closes the window without deleting it.
    void orderOut() { hide(); }

private:
    Style m_style;
};

}  // namespace platform::appkit
