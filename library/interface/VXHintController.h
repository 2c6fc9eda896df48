#pragma once

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace platform::controls {
class TextField;
}

// Short help texts of many views shown in one hint line of a window. Each owner sends its text
// under a key; the line shows the newest text still present, so older ones come back as newer
// ones are withdrawn. Windows register their controller; a window without one (a panel, a child
// window) uses the controller of its nearest registered ancestor. The registry holds windows
// weakly and forgets those that are gone. Main thread only.
class VXHintController {
public:
    explicit VXHintController(platform::controls::TextField *hintTextField);

    // A new controller writing to the text field, registered for the window (replacing the
    // window's earlier one) when a window is given.
    static std::shared_ptr<VXHintController> addHintConrollerForWindow(QWidget *window,
                                                                       platform::controls::TextField *textField);
    static void sendHint(const QString &hint, const QVariant &key, const QWidget *window);
    static void removeHintForKey(const QVariant &key, const QWidget *window);
    // The registry index of the window or of its nearest registered ancestor; -1 when none.
    static int indexOfWindow(const QWidget *window);
    static int indexOfController(const VXHintController *controller);
    static void removeControllerForWindow(const QWidget *window);

    // The text is localised before it is shown.
    void sendHint(const QString &hint, const QVariant &key);
    void removeHintForKey(const QVariant &key);
    void removeHintController();

    QStringList hints() const { return m_hints; }

private:
    void showText(const QString &text);

    QPointer<platform::controls::TextField> m_hintTextField;
    QStringList m_hints;  // oldest first
    QList<QVariant> m_keys;
};
