#pragma once

#include "library/interface/VXWindowController.h"

#include "platform/foundation/NotificationCenter.h"

#include <QLabel>
#include <QPointer>
#include <QSize>

#include <memory>

class VXChildSupportWindow;
namespace platform::foundation {
class Timer;
}

// One rich tool tip at a time, drawn in a small child window over the window of the view it
// belongs to: its top left corner at the asked point, pushed back inside that window. Text between
// "<b>" and "</b>" is bold. The tip goes after 30 seconds (on the injectable clock), when its view
// asks, when another tip is shown, or when the view's window closes.
class VXToolTipController : public VXWindowController {
    Q_OBJECT
public:
    static VXToolTipController &sharedController();
    // How long buttons wait with the pointer inside before they ask for a tip.
    static double toolTipDelay() { return 0.7; }
    static constexpr double hideInterval = 30.0;

    explicit VXToolTipController(QObject *parent = nullptr);

    // The point is in the view's window coordinates. Nothing is shown for an empty text or a view
    // whose window is hidden.
    void showTooltip(const QString &text, const QPoint &point, QWidget *view);
    // Hides the tip when it belongs to the view.
    void hideForView(const QWidget *view);
    bool isShowing() const;
    QWidget *focusView() const { return m_focusView; }
    QLabel *toolTipLabel() const { return m_toolTipLabel; }
    VXChildSupportWindow *tipWindow() const;

protected:
    void windowDidLoad() override;

private:
    void hideTimed();
    void updateWindowFrame();

    QPointer<QLabel> m_toolTipLabel;
    QSize m_extraSize;
    QPointer<QWidget> m_focusView;
    QPoint m_focusPoint;
    std::shared_ptr<platform::foundation::Timer> m_timeOut;
    platform::foundation::ObserverToken m_closeObserver;
};
