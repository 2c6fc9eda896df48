#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace platform::controls {

// Posts a top-level window's changes through the default notification centre, with the window
// as object: it will close (a close that the window then refuses is still announced, as on
// the platform the request is), it became or stopped being the active window, it moved, it
// changed size. Watching a window twice posts each change once; the watch ends with the window.
class WindowNotifier : public QObject {
    Q_OBJECT
public:
    static QString willCloseNotification() { return QStringLiteral("WindowWillCloseNotification"); }
    static QString didBecomeKeyNotification() { return QStringLiteral("WindowDidBecomeKeyNotification"); }
    static QString didResignKeyNotification() { return QStringLiteral("WindowDidResignKeyNotification"); }
    static QString didMoveNotification() { return QStringLiteral("WindowDidMoveNotification"); }
    static QString didResizeNotification() { return QStringLiteral("WindowDidResizeNotification"); }

    static void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowNotifier(QWidget *window);
};

}  // namespace platform::controls
