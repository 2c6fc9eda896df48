/*
 * Lets the user drag a window by its background: a left press records where the pointer grips the
 * frame, and later moves keep that grip until a release.
 */
#include "library/interface/VXFrameLessWindow.h"

#include "platform/appkit/InterfaceLoader.h"

#include <QMouseEvent>

VXFrameLessWindow::VXFrameLessWindow(QWidget *parent)
    : Window(Style::Frameless, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

VXFrameLessWindow::VXFrameLessWindow(const QRect &contentRect, QWidget *parent)
    : VXFrameLessWindow(parent)
{
    setGeometry(contentRect);
}

void VXFrameLessWindow::registerInterfaceClass()
{
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXFrameLessWindow")))
        platform::appkit::InterfaceLoader::registerClass<VXFrameLessWindow>(QStringLiteral("VXFrameLessWindow"));
}

void VXFrameLessWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A press at (150, 120) on a window at (100, 100) stores (50, 20); moving to (170, 130)
        // then puts the window at (120, 110).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    Window::mousePressEvent(event);
}

void VXFrameLessWindow::mouseMoveEvent(QMouseEvent *event)
{
    // A move event reports held buttons through buttons(); its button() is always none.
    if (m_dragOffset && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *m_dragOffset);
        event->accept();
        return;
    }
    Window::mouseMoveEvent(event);
}

void VXFrameLessWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragOffset.reset();
    Window::mouseReleaseEvent(event);
}
