#pragma once

#include <QProxyStyle>

namespace platform::controls {

// The program's look: the desktop's style, with the access keys of menus and controls underlined
// only while the keyboard is used for them, as Linux desktops do. Alt held marks them; Alt
// pressed and released alone hands the keyboard to the menu bar (its first title highlighted,
// arrows and letters moving in it), and the marks stay while the menu bar or a menu opened from
// it has the keyboard. A click, or leaving the menus, puts them away. Set on the application,
// which owns it; main thread only.
class AccessKeyStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Wraps the base style, by default the one Qt would choose for the desktop; it takes it.
    explicit AccessKeyStyle(QStyle *base = nullptr);

    // Set on the application, it hears the keys of all its windows.
    void polish(QApplication *application) override;
    void unpolish(QApplication *application) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    // Whether the access keys are drawn at this moment.
    bool marksAccessKeys() const { return m_marked; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Alt is up: the marks stay only while the menus have the keyboard.
    void keepMarksWhileMenusHaveTheKeyboard();
    void setMarked(bool marked);

    bool m_marked = false;
    bool m_altHeld = false;
};

}  // namespace platform::controls
