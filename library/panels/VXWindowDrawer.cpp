/*
 * Runs one child window, made in the constructor and reused for every showing, as a strip that
 * grows from one pixel to the content's width and shrinks back. Showing cancels a pending close,
 * places the strip, starts the slide and observes the host window; hiding reverses the slide and
 * leaves the window's removal to a timer of the same duration. The open flag drops as soon as
 * hiding starts, so losing key or Escape during the closing slide does not start it again.
 */
#include "library/panels/VXWindowDrawer.h"

#include "library/interface/VXChildSupportWindow.h"
#include "library/panels/VXWindowDrawerDelegate.h"

#include "platform/appkit/ReadingOrderFocus.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/CloseKeys.h"
#include "platform/controls/WindowNotifier.h"
#include "platform/foundation/Timer.h"


using platform::controls::Animator;
using platform::controls::WindowNotifier;
using platform::foundation::NotificationCenter;

VXWindowDrawer::VXWindowDrawer(QObject *parent)
    : VXWindowController(parent)
{
    auto *window = new VXChildSupportWindow;
    window->setGeometry(0, 0, 100, 100);
    window->setIsChildWindow(true);
    setWindow(window);
    m_closeKeys = new platform::controls::CloseKeys(window, [this] { escapePressed(); });
    // Open, it has the keyboard as a panel of its own: Tab goes round its controls only.
    platform::appkit::ReadingOrderFocus::keepTabWithin(window);
    m_resignObserver = NotificationCenter::defaultCenter().addObserver(
        WindowNotifier::didResignKeyNotification(), window,
        [this](const platform::foundation::Notification &) { windowDidResignKey(); }, this);
}

VXWindowDrawer::~VXWindowDrawer()
{
    if (m_closeTimer)
        m_closeTimer->invalidate();
    // The window may sit in a parent window that outlives the drawer.
    if (isWindowLoaded())
        delete window();
}

// Null when the controller has no window or one of another class, which callers test for. The
// const_cast is there only to reach window() from a const method.
VXChildSupportWindow *VXWindowDrawer::drawerWindow() const
{
    return qobject_cast<VXChildSupportWindow *>(const_cast<VXWindowDrawer *>(this)->window());
}

// Needs m_focusView set, as it is used unchecked. With the view at x 200 in its host and 600 wide,
// the right edge is 800: width 250 gives x 550, and width 1 gives x 799.
QRect VXWindowDrawer::openFrame(int width) const
{
    QWidget *host = m_focusView->window();
    const QPoint topLeft = m_focusView->mapTo(host, QPoint(0, 0));
    const int right = topLeft.x() + m_focusView->width();
    return QRect(right - width, topLeft.y(), width, m_focusView->height());
}

double VXWindowDrawer::showOverView(QWidget *view)
{
    VXChildSupportWindow *drawer = drawerWindow();
    if (!view || !drawer)
        return 0;
    // A timer left from an earlier hide would otherwise close the drawer just reopened.
    if (m_closeTimer) {
        m_closeTimer->invalidate();
        m_closeTimer.reset();
    }
    stopObservingParent();
    m_focusView = view;
    m_open = true;

    const QRect closed = openFrame(1);
    // The content's own width is the open width; without content it is 0. The content is laid out
    // at full width at once, so the narrow window clips it and the slide uncovers it.
    const int width = m_contentView ? m_contentView->width() : 0;
    if (m_contentView) {
        m_contentView->setParent(drawer);
        // Stays at the drawer's left edge, as tall as the drawer.
        m_contentView->setGeometry(0, 0, width, closed.height());
        // Qt hides a widget when its parent changes, so it has to be shown again.
        m_contentView->show();
    }
    // Joins the host before the geometry is set, because the frame is in the host's coordinates.
    drawer->addToParentWindow(view->window());
    drawer->setGeometry(closed);
    drawer->makeKeyAndOrderFront();
    // Its first control takes the keyboard, and shows it as Tab would: a drawer holding it itself
    // would show it nowhere.
    if (drawer->window()->focusWidget() == drawer)
        if (QWidget *first = platform::appkit::ReadingOrderFocus::firstControl(drawer))
            first->setFocus(Qt::TabFocusReason);

    const QRect open = openFrame(width);
    const double duration = Animator::resizeTime(closed, open);
    platform::controls::AnimationContext::runAnimationGroup([&](platform::controls::AnimationContext &context) {
        context.setDuration(duration);
        Animator(drawer).setFrame(open);
    });

    QWidget *host = view->window();
    // Escape in the window that no control there uses closes the drawer as well.
    m_closeKeys->alsoFrom(host);
    WindowNotifier::watch(host);
    auto &center = NotificationCenter::defaultCenter();
    m_parentObservers << center.addObserver(WindowNotifier::didResizeNotification(), host,
                                            [this](const platform::foundation::Notification &) { parentWindowDidResize(); },
                                            this)
                      << center.addObserver(WindowNotifier::willCloseNotification(), host,
                                            [this](const platform::foundation::Notification &) { parentWindowWillClose(); },
                                            this);
    return duration;
}

void VXWindowDrawer::hideDrawer()
{
    VXChildSupportWindow *drawer = drawerWindow();
    if (!drawer)
        return;
    m_open = false;
    // Shrinks onto the right edge: x 550 and width 250 give a strip at x 799, the same one the
    // opening starts from.
    const QRect frame = Animator::targetFrame(drawer).toRect();
    const QRect target(frame.x() + frame.width() - 1, frame.y(), 1, frame.height());
    const double duration = Animator::resizeTime(frame, target);
    if (m_closeTimer)
        m_closeTimer->invalidate();
    m_closeTimer = platform::foundation::Timer::schedule(
        duration, false, [this](platform::foundation::Timer &) { finishedCloseAnimation(); }, this);
    platform::controls::AnimationContext::runAnimationGroup([&](platform::controls::AnimationContext &context) {
        context.setDuration(duration);
        Animator(drawer).setFrame(target);
    });
    // From here a resize of the host no longer moves the drawer, which would disturb the closing
    // slide.
    stopObservingParent();
    if (auto *told = dynamic_cast<VXWindowDrawerDelegate *>(m_delegate.data()))
        told->windowDrawerDidHide(this);
}

void VXWindowDrawer::finishedCloseAnimation()
{
    m_closeTimer.reset();
    VXChildSupportWindow *drawer = drawerWindow();
    if (!drawer)
        return;
    // Hands the keyboard back while the parent is still attached, before the drawer is taken out
    // of it.
    if (drawer->isKeyWindow() && drawer->parentWidget())
        drawer->parentWidget()->setFocus(Qt::OtherFocusReason);
    drawer->removeFromParentWindow();
    drawer->close();
}

void VXWindowDrawer::windowDidResignKey()
{
    if (m_autohide && m_open)
        hideDrawer();
}

// The delegate is asked first, and true means it has dealt with the closing itself. With false, or
// no such delegate, the drawer hides on its own.
void VXWindowDrawer::escapePressed()
{
    if (!m_open)
        return;
    auto *owner = dynamic_cast<VXWindowDrawerDelegate *>(m_delegate.data());
    if (!owner || !owner->closeWindowDrawer(this))
        hideDrawer();
}

void VXWindowDrawer::parentWindowDidResize()
{
    VXChildSupportWindow *drawer = drawerWindow();
    if (!m_focusView || !drawer)
        return;
    // Keeps the current width and moves the right edge: if the view at x 200 grows from 600 to
    // 700, a 250 wide drawer goes from x 550 to 650.
    drawer->setGeometry(openFrame(drawer->width()));
    if (m_contentView)
        m_contentView->resize(m_contentView->width(), drawer->height());
}

void VXWindowDrawer::parentWindowWillClose()
{
    // Goes through the normal hide so the delegate is still told, then drops the timer and
    // finishes at once instead of waiting for the slide.
    hideDrawer();
    if (m_closeTimer) {
        m_closeTimer->invalidate();
        m_closeTimer.reset();
    }
    finishedCloseAnimation();
}

void VXWindowDrawer::stopObservingParent()
{
    for (const auto token : m_parentObservers)
        NotificationCenter::defaultCenter().removeObserver(token);
    m_parentObservers.clear();
}
