/*
 * Shows a tip over a view's window and takes it down again. showTooltip() ends a tip still up,
 * records the view and point, starts the timer, fills the label, places the window and observes
 * the closing of the view's window. Timer, observer and callers all end the tip through
 * hideForView(), which acts only for the view held in m_focusView.
 */
#include "library/interface/VXToolTipController.h"

#include "library/interface/VXChildSupportWindow.h"
#include "library/resources/TextMarkupAndNames.h"

#include "platform/appkit/AttributedString.h"
#include "platform/controls/WindowNotifier.h"
#include "platform/foundation/Timer.h"

#include <QLabel>

using platform::foundation::NotificationCenter;

namespace {

// The label shows rich text: the bold runs of the marked-up text become bold there.
QString richText(const platform::appkit::AttributedString &text)
{
    QString rich;
    for (const auto &run : text.runs()) {
        // Escaping comes before the line breaks are put in; the other way round the break tags
        // would be escaped and shown as text.
        const QString part = text.string().mid(run.start, run.length).toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                                             QStringLiteral("<br>"));
        const bool bold = run.attributes.font && run.attributes.font->bold();
        rich += bold ? QStringLiteral("<b>%1</b>").arg(part) : part;
    }
    return rich;
}

}  // namespace

VXToolTipController &VXToolTipController::sharedController()
{
    // Made on first use and not destroyed at exit, since only the pointer is static.
    static VXToolTipController *shared = new VXToolTipController;
    return *shared;
}

VXToolTipController::VXToolTipController(QObject *parent)
    : VXWindowController(parent)
{
    VXChildSupportWindow::registerInterfaceClass();
}

VXChildSupportWindow *VXToolTipController::tipWindow() const
{
    return isWindowLoaded() ? qobject_cast<VXChildSupportWindow *>(const_cast<VXToolTipController *>(this)->window())
                            : nullptr;
}

void VXToolTipController::windowDidLoad()
{
    // The label's surplus is kept for later: a 120 by 40 window around a 100 by 20 label leaves 20
    // by 20, which updateWindowFrame() adds to each new label size.
    m_toolTipLabel = outlet<QLabel>(QStringLiteral("toolTipLabel"));
    if (!m_toolTipLabel)
        return;
    // A laid-out file places the label only when its layout runs: its margins are then what
    // the window wants beyond what the label wants.
    if (window()->layout())
        m_extraSize = window()->sizeHint() - m_toolTipLabel->sizeHint();
    else
        m_extraSize = window()->size() - m_toolTipLabel->size();
}

bool VXToolTipController::isShowing() const
{
    const VXChildSupportWindow *tip = tipWindow();
    return tip && tip->parentWindow() && tip->isVisible();
}

void VXToolTipController::showTooltip(const QString &text, const QPoint &point, QWidget *view)
{
    if (isShowing())
        hideForView(m_focusView);
    if (!qobject_cast<VXChildSupportWindow *>(window()) || !m_toolTipLabel)
        return;
    // Checked after the old tip was hidden, so an empty text still ends the current tip.
    if (text.isEmpty() || !view || !view->window()->isVisible())
        return;

    m_focusPoint = point;
    // isShowing() is false for an invisible tip whose timer still runs, so that timer is stopped
    // here; otherwise it would cut the new tip short.
    if (m_timeOut)
        m_timeOut->invalidate();
    m_timeOut = platform::foundation::Timer::schedule(
        hideInterval, false, [this](platform::foundation::Timer &) { hideTimed(); }, this);

    // Set before updateWindowFrame(), which does nothing without a view.
    m_focusView = view;
    m_toolTipLabel->setText(richText(QVXExtension::atrributedStringWithAtributes(text)));
    updateWindowFrame();

    // Otherwise the closing of an earlier view's window could hide this tip.
    NotificationCenter::defaultCenter().removeObserver(m_closeObserver);
    QWidget *focusWindow = view->window();
    platform::controls::WindowNotifier::watch(focusWindow);
    m_closeObserver = NotificationCenter::defaultCenter().addObserver(
        platform::controls::WindowNotifier::willCloseNotification(), focusWindow,
        [this](const platform::foundation::Notification &) { hideForView(m_focusView); }, this);
}

void VXToolTipController::updateWindowFrame()
{
    VXChildSupportWindow *tip = tipWindow();
    if (!tip || !m_focusView)
        return;
    m_toolTipLabel->adjustSize();
    const QSize size = m_toolTipLabel->size() + m_extraSize;
    QWidget *focusWindow = m_focusView->window();
    // Hanging below and right of the point, pushed back inside the window.
    const int x = std::max(0, std::min(focusWindow->width() - size.width(), m_focusPoint.x()));
    // In a window 400 high, a tip 60 high asked for at y 370 goes to 340. One taller than the
    // window starts at 0, so its top stays visible.
    const int y = std::max(0, std::min(focusWindow->height() - size.height(), m_focusPoint.y()));
    // Attached before it is placed, since x and y count from the focus window's corner.
    if (tip->parentWindow() != focusWindow)
        tip->addToParentWindow(focusWindow);
    tip->setGeometry(QRect(QPoint(x, y), size));
    // Shown in front without taking the keyboard from where the user types.
    tip->show();
    tip->raise();
}

void VXToolTipController::hideForView(const QWidget *view)
{
    // The null test matters because m_focusView becomes null when its view is destroyed, and the
    // two would then match. m_focusView is kept after hiding, so isShowing() tells whether a tip
    // is up, not focusView().
    if (!view || view != m_focusView)
        return;
    if (m_timeOut) {
        m_timeOut->invalidate();
        m_timeOut.reset();
    }
    NotificationCenter::defaultCenter().removeObserver(m_closeObserver);
    m_closeObserver = {};
    if (VXChildSupportWindow *tip = tipWindow()) {
        tip->removeFromParentWindow();
        tip->hide();
    }
}

void VXToolTipController::hideTimed()
{
    // Let go first, so hideForView() finds no timer to invalidate.
    m_timeOut.reset();
    hideForView(m_focusView);
}
