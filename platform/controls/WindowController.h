#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform::foundation {
class Bundle;
}

namespace platform::controls {

// Owns a window loaded from an interface file on first use, found by class name as a view
// controller's is (ViewController). The file's root widget becomes a top-level window. The
// controller hears the window's closing: windowDidClose() runs on a later pass of the event
// loop, after the close has finished; the window stays loaded until unloadWindow().
class WindowController : public QObject {
    Q_OBJECT
public:
    explicit WindowController(QObject *parent = nullptr);
    WindowController(const QString &nibName, const foundation::Bundle *nibBundle, QObject *parent = nullptr);
    explicit WindowController(QWidget *window, QObject *parent = nullptr);
    ~WindowController() override;

    // Loads the window when there is none yet; null when loading failed.
    QWidget *window();
    void setWindow(QWidget *window);
    void unloadWindow() { setWindow(nullptr); }
    bool isWindowLoaded() const { return !m_window.isNull(); }
    // False while no window is loaded; never loads one.
    bool isVisible() const { return m_window && m_window->isVisible(); }

    QString nibName() const;
    void setNibName(const QString &name) { m_nibName = name; }
    const foundation::Bundle *nibBundle() const { return m_nibBundle; }
    void setNibBundle(const foundation::Bundle *bundle) { m_nibBundle = bundle; }

    // Loads the window if needed, shows it and makes it the active window.
    void showWindow();
    // Asks the window to close as its close button does (it may refuse).
    void close();

    // Shows the window as a sheet, modal to the host window, until endSheet() gives the return
    // code that the completion receives. False when the window cannot be loaded or is already a
    // sheet.
    bool beginSheet(QWidget *host, std::function<void(int returnCode)> completion);
    bool isSheet() const { return m_sheetHost != nullptr; }
    QWidget *sheetHost() const { return m_sheetHost; }
    // Hides the sheet and hands the code to its completion; nothing when no sheet is shown.
    void endSheet(int returnCode);

    template <typename T> T *outlet(const QString &name) const
    {
        return m_window ? m_window->findChild<T *>(name) : nullptr;
    }

protected:
    virtual void loadWindow();
    virtual void windowWillLoad() {}
    virtual void windowDidLoad() {}
    virtual void windowDidClose() {}
    // See ViewController::interfaceSearchEnd().
    virtual const QMetaObject *interfaceSearchEnd() const { return &WindowController::staticMetaObject; }
    // Tells of a file that gave no window; logged here.
    virtual void windowLoadFailed(const QString &fileName);
    // Runs on a newly loaded window before windowDidLoad().
    virtual void prepareLoadedWindow(QWidget *) {}

private:
    void windowWillClose();

    QString m_nibName;
    const foundation::Bundle *m_nibBundle = nullptr;
    QPointer<QWidget> m_window;
    foundation::ObserverToken m_closeObserver;
    QPointer<QWidget> m_sheetHost;
    std::function<void(int)> m_sheetCompletion;
};

}  // namespace platform::controls
