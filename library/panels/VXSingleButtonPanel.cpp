/*
 * Shows one message panel for one owner at a time. viewDidLoad() moves the loaded view into its
 * own window and records the distances of label and button from the bottom edge; showOver() uses
 * them to lay the panel out for each message. Clicks, hovering and loss of key status reach the
 * owner through answering(). The owner is cleared in close(), so nothing is sent after that.
 */
#include "library/panels/VXSingleButtonPanel.h"

#include "library/interface/StyledTextMeasuring.h"
#include "library/interface/VXChildSupportWindow.h"
#include "library/panels/VXSingleButtonPanelDelegate.h"

#include "platform/appkit/AttributedString.h"
#include "platform/controls/WindowNotifier.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>

#include <cmath>

VXSingleButtonPanel &VXSingleButtonPanel::sharedPanel()
{
    // Held by a pointer that is never deleted, so the destructor does not run for it at program
    // exit.
    static VXSingleButtonPanel *shared = new VXSingleButtonPanel;
    return *shared;
}

VXSingleButtonPanel::VXSingleButtonPanel(QObject *parent)
    : VXViewController(parent)
{
}

VXSingleButtonPanel::~VXSingleButtonPanel()
{
    // The view has been a child of this window since viewDidLoad() and is deleted with it.
    delete m_window;
}

// Null for no owner and for an owner without the interface, so callers test the result before each
// call.
VXSingleButtonPanelDelegate *VXSingleButtonPanel::answering(QObject *delegate)
{
    return dynamic_cast<VXSingleButtonPanelDelegate *>(delegate);
}

void VXSingleButtonPanel::viewDidLoad()
{
    QWidget *panelView = view();
    m_label = outlet<QLabel>(QStringLiteral("label"));
    m_button = outlet<QAbstractButton>(QStringLiteral("button"));
    m_background = outlet<QWidget>(QStringLiteral("background"));
    m_window = new VXChildSupportWindow;
    m_window->setIsChildWindow(false);
    m_window->resize(panelView->size());
    panelView->setParent(m_window);
    panelView->move(0, 0);
    m_windowWidth = panelView->width();
    // QRect::bottom() is the last row inside, hence the extra 1: in a view 100 high, a label at 10
    // with height 50 has bottom 59 and distance 40.
    if (m_label)
        m_labelY = panelView->height() - m_label->geometry().bottom() - 1;
    if (m_button) {
        m_buttonY = panelView->height() - m_button->y();
        connect(m_button, &QAbstractButton::clicked, this, &VXSingleButtonPanel::buttonClicked);
    }
    m_resignObserver = platform::foundation::NotificationCenter::defaultCenter().addObserver(
        platform::controls::WindowNotifier::didResignKeyNotification(), m_window.data(),
        [this](const platform::foundation::Notification &) { windowDidResignKey(); }, this);
}

bool VXSingleButtonPanel::isShown() const
{
    return m_window && m_window->parentWindow() && m_window->isVisible();
}

void VXSingleButtonPanel::showOver(QWidget *window, const QPoint &point, QObject *delegate, const QString &message,
                                   const QString &buttonTitle)
{
    if (!window || !view() || !m_label || !m_button)
        return;
    m_button->setText(buttonTitle);
    QObject *previous = m_delegate;
    // The new owner is in place before the previous one is told, so a hideForDelegate() from the
    // previous owner's panelDidHide() no longer matches and cannot close the panel.
    m_delegate = delegate;
    if (previous && previous != delegate) {
        if (auto *told = answering(previous))
            told->panelDidHide(this);
    }

    m_label->setText(message);
    double height = m_button->height() + 20;
    if (!message.isEmpty()) {
        platform::appkit::TextAttributes attributes;
        attributes.font = m_label->font();
        const platform::appkit::AttributedString text(message, attributes);
        const double textHeight = QVXExtension::heightForWidth(text, m_label->width() - 2);
        // With a text 30 high and a label distance of 40 this gives 82: 10 above the label, 32 for
        // the label and 40 below it.
        height = textHeight + m_labelY + 2 + 10;
        m_label->setGeometry(m_label->x(), 10, m_label->width(), int(std::ceil(textHeight + 2)));
    }
    const int panelHeight = int(std::ceil(height));
    QWidget *panelView = view();
    panelView->resize(int(m_windowWidth), panelHeight);
    if (m_background)
        m_background->resize(panelView->size());
    m_button->move(m_button->x(), panelHeight - int(m_buttonY));

    // Top left corner at the point.
    const QPoint onScreen = window->mapToGlobal(point);
    m_window->addToParentWindow(window);
    m_window->setScreenFrame(QRect(onScreen, QSize(int(m_windowWidth), panelHeight)));
    m_window->makeKeyAndOrderFront();

    if (m_background && !m_tracking) {
        m_background->setAttribute(Qt::WA_Hover);
        m_background->installEventFilter(this);
        m_tracking = true;
    }
}

bool VXSingleButtonPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_background && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        if (auto *told = answering(m_delegate))
            told->panelChangedHovered(this, event->type() == QEvent::Enter);
    }
    return VXViewController::eventFilter(watched, event);
}

void VXSingleButtonPanel::hideForDelegate(const QObject *delegate)
{
    if (delegate && delegate == m_delegate)
        close();
}

// The owner is cleared before the window closes, so the loss of key status this may cause finds no
// owner in windowDidResignKey() and sends nothing.
void VXSingleButtonPanel::close()
{
    if (m_background && m_tracking) {
        m_background->removeEventFilter(this);
        m_tracking = false;
    }
    m_delegate = nullptr;
    if (m_window) {
        m_window->close();
        m_window->removeFromParentWindow();
    }
}

void VXSingleButtonPanel::buttonClicked()
{
    if (auto *told = answering(m_delegate))
        told->panelWasClicked(this);
}

void VXSingleButtonPanel::windowDidResignKey()
{
    // Kept aside because close() clears m_delegate. The owner is told after closing, so it may
    // show the panel again from panelDidHide().
    QObject *owner = m_delegate;
    if (!owner)
        return;
    close();
    if (auto *told = answering(owner))
        told->panelDidHide(this);
}
