#pragma once

#include "library/interface/VXWindowController.h"

#include "platform/foundation/NotificationCenter.h"

#include <QPointer>

#include <memory>

namespace platform::controls {
class CloseKeys;
}
namespace platform::foundation {
class Timer;
}
class VXChildSupportWindow;

// A drawer that slides out leftwards from the right edge of a view, covering the view's right
// part with its content view (whose width is the drawer's open width). It follows its parent
// window: resizing keeps it flush with the view's right edge, closing shuts it at once. With
// autohide it slides shut when it stops being key. The delegate hears when it starts to shut;
// the window closes once the slide has run (on the injectable clock). Escape pressed inside the
// drawer, or unused in its parent window, closes it through its owner.
class VXWindowDrawer : public VXWindowController {
    Q_OBJECT
public:
    explicit VXWindowDrawer(QObject *parent = nullptr);
    ~VXWindowDrawer() override;

    // Returns the opening slide's duration in seconds.
    double showOverView(QWidget *view);
    void hideDrawer();

    QWidget *contentView() const { return m_contentView; }
    void setContentView(QWidget *contentView) { m_contentView = contentView; }
    QWidget *focusView() const { return m_focusView; }
    bool autohide() const { return m_autohide; }
    void setAutohide(bool autohide) { m_autohide = autohide; }
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    VXChildSupportWindow *drawerWindow() const;
    bool isOpen() const { return m_open; }
    bool isClosing() const { return m_closeTimer != nullptr; }

private:
    // The drawer's frame in its parent window for the view: flush with the view's right edge.
    QRect openFrame(int width) const;
    void windowDidResignKey();
    void escapePressed();
    void parentWindowDidResize();
    void parentWindowWillClose();
    void finishedCloseAnimation();
    void stopObservingParent();

    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_focusView;
    QPointer<QObject> m_delegate;
    platform::controls::CloseKeys *m_closeKeys = nullptr;
    bool m_autohide = false;
    bool m_open = false;
    std::shared_ptr<platform::foundation::Timer> m_closeTimer;
    platform::foundation::ObserverToken m_resignObserver;
    QList<platform::foundation::ObserverToken> m_parentObservers;
};
