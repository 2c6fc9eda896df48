#pragma once

#include "library/interface/VXChildSupportWindow.h"
#include "library/interface/VXViewController.h"

#include "platform/foundation/NotificationCenter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

class VXSingleButtonPanelDelegate;

// The one shared message panel with a text and one button, shown at a point of a window for an
// owner (the delegate). It is as tall as its wrapped message needs, its top left corner at the
// point. Showing it for another owner tells the previous one it hid; losing key status (a click
// elsewhere, another window becoming key) closes it and tells its owner.
class VXSingleButtonPanel : public VXViewController {
    Q_OBJECT
public:
    static VXSingleButtonPanel &sharedPanel();

    explicit VXSingleButtonPanel(QObject *parent = nullptr);
    ~VXSingleButtonPanel() override;

    // The point is in the window's coordinates. Nothing is shown when the view cannot be loaded.
    void showOver(QWidget *window, const QPoint &point, QObject *delegate, const QString &message,
                  const QString &buttonTitle);
    // Closes the panel when the object is its owner; nothing is sent.
    void hideForDelegate(const QObject *delegate);
    void close();

    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    VXChildSupportWindow *panelWindow() const { return m_window; }
    bool isShown() const;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buttonClicked();
    void windowDidResignKey();
    static VXSingleButtonPanelDelegate *answering(QObject *delegate);

    QPointer<QLabel> m_label;
    QPointer<QAbstractButton> m_button;
    QPointer<QWidget> m_background;
    QPointer<VXChildSupportWindow> m_window;
    double m_windowWidth = 0;
    double m_labelY = 0;  // the label's distance from the bottom edge at load time
    double m_buttonY = 0;  // likewise for the button's top
    bool m_tracking = false;
    QPointer<QObject> m_delegate;
    platform::foundation::ObserverToken m_resignObserver;
};
