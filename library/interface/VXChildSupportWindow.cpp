#include "library/interface/VXChildSupportWindow.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/WindowNotifier.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QMouseEvent>

using platform::controls::WindowNotifier;

VXChildSupportWindow::VXChildSupportWindow(QWidget *parent)
    : Overlay(parent)
{
    // It holds the keyboard for its controls when none of them has it, yet it is no control that
    // Tab should stop at.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    WindowNotifier::watch(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *before, QWidget *now) {
        if (contains(now) && before && !contains(before))
            m_focusBefore = before;
        focusChanged(now);
    });
}

VXChildSupportWindow::~VXChildSupportWindow()
{
    qApp->removeEventFilter(this);
    // The widget's own destructor, still to come, takes the focus away from it: that change must
    // not reach this window, no longer whole by then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void VXChildSupportWindow::registerInterfaceClass()
{
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXChildSupportWindow")))
        platform::appkit::InterfaceLoader::registerClass<VXChildSupportWindow>(QStringLiteral("VXChildSupportWindow"));
}

void VXChildSupportWindow::addToParentWindow(QWidget *parentWindow)
{
    if (!parentWindow)
        return;
    m_parentWindow = parentWindow;
    QWidget *host = parentWindow->window();
    if (parentWidget() != host) {
        const QRect frame = geometry();
        if (QWidget *previous = parentWidget())
            disconnect(previous, &QObject::destroyed, this, nullptr);
        setParent(host);
        setGeometry(frame);
        // A shared panel outlives the windows it visits: it leaves a host that goes away.
        connect(host, &QObject::destroyed, this, [this] {
            m_parentWindow = nullptr;
            qApp->removeEventFilter(this);
            hide();
            setParent(nullptr);
        });
    }
    qApp->installEventFilter(this);
    show();
    raise();
}

void VXChildSupportWindow::removeFromParentWindow()
{
    if (!m_parentWindow)
        return;
    // Detached before the notice goes out, so that its observers see a window that has gone.
    m_parentWindow = nullptr;
    qApp->removeEventFilter(this);
    resignKeyWindow();
    hide();
}

QList<VXChildSupportWindow *> VXChildSupportWindow::childWindows() const
{
    QList<VXChildSupportWindow *> children;
    if (QWidget *host = parentWidget()) {
        for (auto *candidate : host->findChildren<VXChildSupportWindow *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (candidate->parentWindow() == this)
                children << candidate;
        }
    }
    return children;
}

void VXChildSupportWindow::makeKeyAndOrderFront()
{
    show();
    raise();
    m_key = true;
    // While the window is not the active one (a menu of it still closing) its own focus counts:
    // a control of the panel that has it keeps it.
    const QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window()->focusWidget();
    if (!contains(focus))
        setFocus(Qt::OtherFocusReason);
}

bool VXChildSupportWindow::isKeyWindow() const
{
    if (m_key && isVisible())
        return true;
    const auto children = childWindows();
    return std::any_of(children.begin(), children.end(), [](const VXChildSupportWindow *child) {
        return child->isKeyWindow();
    });
}

void VXChildSupportWindow::resignKeyWindow()
{
    if (!m_key)
        return;
    m_key = false;
    platform::foundation::NotificationCenter::defaultCenter().post(WindowNotifier::didResignKeyNotification(), this);
}

void VXChildSupportWindow::performClose()
{
    if (m_isChildWindow && m_parentWindow) {
        if (auto *parent = qobject_cast<VXChildSupportWindow *>(m_parentWindow.data()))
            parent->performClose();
        else
            m_parentWindow->close();
        return;
    }
    close();
}

bool VXChildSupportWindow::validateCloseCommand() const
{
    if (m_isChildWindow && m_parentWindow) {
        if (auto *parent = qobject_cast<VXChildSupportWindow *>(m_parentWindow.data()))
            return parent->validateCloseCommand();
        return m_parentWindow->isVisible();
    }
    return isVisible();
}

void VXChildSupportWindow::closeEvent(QCloseEvent *event)
{
    Overlay::closeEvent(event);
    if (event->isAccepted())
        removeFromParentWindow();
}

void VXChildSupportWindow::hideEvent(QHideEvent *event)
{
    Overlay::hideEvent(event);
    // Put away with the keyboard, it gives the keyboard back to the control it came from, rather
    // than to whatever control follows it.
    if (!event->spontaneous() && contains(QApplication::focusWidget()) && m_focusBefore && m_focusBefore->isVisible()
        && m_focusBefore->isEnabled())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

bool VXChildSupportWindow::contains(const QWidget *widget) const
{
    return widget && (widget == this || isAncestorOf(widget));
}

void VXChildSupportWindow::focusChanged(QWidget *now)
{
    if (!m_key || !now || contains(now))
        return;
    const auto children = childWindows();
    if (std::any_of(children.begin(), children.end(), [now](const VXChildSupportWindow *child) {
            return child->contains(now);
        }))
        return;
    resignKeyWindow();
}

bool VXChildSupportWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A click in the parent window outside this window makes the parent window key again.
    if (m_key && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        const auto button = static_cast<QMouseEvent *>(event)->button();
        if ((button == Qt::LeftButton || button == Qt::RightButton) && widget->window() == parentWidget()
            && !contains(widget)) {
            const auto children = childWindows();
            const bool inChild = std::any_of(children.begin(), children.end(),
                                             [widget](const VXChildSupportWindow *child) { return child->contains(widget); });
            if (!inChild) {
                parentWidget()->setFocus(Qt::MouseFocusReason);
                resignKeyWindow();
            }
        }
    }
    if (m_key && event->type() == QEvent::WindowDeactivate && watched == parentWidget())
        resignKeyWindow();
    return false;
}
