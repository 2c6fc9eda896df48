/*
 * Takes the panel's views from the interface file, places the panel and follows the pointer until
 * it leaves. windowDidLoad sets the view pointers the other methods read, so the window has to
 * load first. showWindow captures the view, lets shrinkToFit settle the layout, attaches and moves
 * the panel, and then starts tracking. A Leave event on the track view runs through eventFilter
 * and mouseExited to close, which ends the tracking and detaches the panel.
 */
#include "library/panels/VXHoverWindowController.h"

#include "library/browsers/VXImageView.h"
#include "library/controls/VXLabel.h"
#include "library/interface/VXChildSupportWindow.h"

#include "platform/appkit/InterfaceLoader.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>

VXHoverWindowController::VXHoverWindowController(QObject *parent)
    : VXWindowController(parent)
{
    // The interface file can name these classes only once they are registered, so this comes
    // before the window loads.
    VXChildSupportWindow::registerInterfaceClass();
    VXLabel::registerInterfaceClass();
    using platform::appkit::InterfaceLoader;
    if (!InterfaceLoader::isRegistered(QStringLiteral("VXImageView")))
        InterfaceLoader::registerClass<VXImageView>(QStringLiteral("VXImageView"));
}

VXHoverWindowController::~VXHoverWindowController()
{
    if (m_trackView)
        m_trackView->removeEventFilter(this);
}

void VXHoverWindowController::windowDidLoad()
{
    QWidget *panel = window();
    panel->setAttribute(Qt::WA_TranslucentBackground);
    m_imageView = outlet<VXImageView>(QStringLiteral("imageView"));
    m_trackView = outlet<QWidget>(QStringLiteral("trackView"));
    m_titleTF = outlet<VXLabel>(QStringLiteral("titleTF"));
    m_descriptionTF = outlet<VXLabel>(QStringLiteral("descriptionTF"));
    const QColor text = panel->palette().color(QPalette::WindowText);
    if (m_descriptionTF) {
        m_descriptionTF->setAlignment(Qt::AlignLeft);
        m_descriptionTF->setTextColor(text);
    }
    if (m_titleTF) {
        // Changing a copy of the label's font keeps its family and size.
        QFont bold = m_titleTF->font();
        bold.setBold(true);
        m_titleTF->setFont(bold);
        m_titleTF->setTextColor(text);
    }
}

VXLabel *VXHoverWindowController::titleTF()
{
    // window() is asked first because loading it is what fills m_titleTF.
    return window() ? m_titleTF.data() : nullptr;
}

VXLabel *VXHoverWindowController::descriptionTF()
{
    return window() ? m_descriptionTF.data() : nullptr;
}

void VXHoverWindowController::showWindow(QObject *, QWidget *view)
{
    // This comes before the test of m_imageView, which is set as the window loads.
    auto *panel = qobject_cast<VXChildSupportWindow *>(window());
    if (!panel || !view || !m_imageView)
        return;
    // The panel repeats the view as it looks now, in its place.
    if (auto *drawn = qobject_cast<platform::appkit::View *>(view))
        m_imageView->captureView(*drawn);
    // The fixed size also sets the minimum height, which shrinkToFit counts in. That call has to
    // come before the corners are compared, as it moves the image view within the panel.
    m_imageView->setFixedSize(view->size());
    shrinkToFit();
    const bool wasVisible = panel->isVisible();
    if (!wasVisible)
        panel->addToParentWindow(view->window());
    // The image view's corner lies on the view's corner.
    QWidget *host = panel->parentWidget() ? panel->parentWidget() : view->window();
    const QPoint viewCorner = view->mapTo(host, QPoint());
    const QPoint imageCorner = m_imageView->mapTo(panel, QPoint());
    // With the view at (120, 80) in the host and the image at (20, 10) in the panel, the panel
    // goes to (100, 70).
    panel->move(viewCorner - imageCorner);
    if (!wasVisible) {
        panel->show();
        panel->raise();
        updateTrackingArea();
    }
}

void VXHoverWindowController::shrinkToFit()
{
    QWidget *panel = window();
    if (!panel || !m_descriptionTF || !m_imageView)
        return;
    // The width is set first because the preferred height depends on where the lines wrap.
    // Rounding up keeps the last line whole.
    m_descriptionTF->resize(200, m_descriptionTF->height());
    const double description = std::ceil(m_descriptionTF->preferredHeight());
    m_descriptionTF->setFixedHeight(int(description));
    // An empty image view's natural height is the one the file or the shown view gives it.
    const int image = std::max(m_imageView->sizeHint().height(), m_imageView->minimumHeight());
    // A description of 31.2 counts as 32; with an image 24 high the panel becomes 32 + 20 + 10 +
    // 24 + 4 = 90 high.
    const int height = int(description) + 20 + 10 + image + 4;
    if (m_trackView)
        m_trackView->resize(panel->width(), height);
    panel->resize(panel->width(), height);
    // Activated now instead of with the next event, so that showWindow reads final positions.
    if (panel->layout())
        panel->layout()->activate();
    if (m_trackView && m_trackView->layout())
        m_trackView->layout()->activate();
}

void VXHoverWindowController::updateTrackingArea()
{
    // Dropping the filter first lets this be called at any time: it ends up installed for a
    // visible panel and absent otherwise.
    if (m_trackView)
        m_trackView->removeEventFilter(this);
    m_tracking = false;
    if (!m_trackView || !window() || !window()->isVisible())
        return;
    m_trackView->installEventFilter(this);
    m_tracking = true;
}

bool VXHoverWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_trackView && event->type() == QEvent::Leave)
        mouseExited();
    return VXWindowController::eventFilter(watched, event);
}

void VXHoverWindowController::mouseExited()
{
    close(this);
}

void VXHoverWindowController::close(QObject *)
{
    // Asks for the window only if it is loaded, so that closing does not load it.
    auto *panel = qobject_cast<VXChildSupportWindow *>(isWindowLoaded() ? window() : nullptr);
    if (!panel)
        return;
    // Removed before the panel hides, so that a Leave event caused by hiding does not lead back
    // here.
    if (m_trackView)
        m_trackView->removeEventFilter(this);
    m_tracking = false;
    panel->removeFromParentWindow();
    panel->hide();
}
