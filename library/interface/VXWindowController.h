#pragma once

#include "platform/controls/WindowController.h"

// The base of the library's window controllers. The window comes from the interface file of the
// controller's class or, when that class has none, of its nearest base class that has one, the
// search ending at VXWindowController. A loaded window's title is replaced by its entry in the
// string table "Controls" when it has one. The close notice (windowDidClose) comes after the
// close has finished, on a later pass of the event loop.
class VXWindowController : public platform::controls::WindowController {
    Q_OBJECT
public:
    explicit VXWindowController(QObject *parent = nullptr);
    VXWindowController(const QString &nibName, const platform::foundation::Bundle *nibBundle, QObject *parent = nullptr);
    explicit VXWindowController(QWidget *window, QObject *parent = nullptr);

    bool isLoaded() const { return isWindowLoaded(); }
    // Closes the window at once, whatever it would answer to a close request.
    void forceCloseWindow();

protected:
    const QMetaObject *interfaceSearchEnd() const override { return &VXWindowController::staticMetaObject; }
    void windowLoadFailed(const QString &fileName) override;
    void prepareLoadedWindow(QWidget *window) override;
};
