#include "library/panels/VXDrawerRoom.h"

#include <QEvent>

namespace {

// One room at a time: a drawer opened again for another view gives the first room back.
QPointer<VXDrawerRoom> &currentRoom()
{
    static QPointer<VXDrawerRoom> room;
    return room;
}

}  // namespace

void VXDrawerRoom::keep(QWidget *drawerWindow, int drawerWidth, QWidget *sideView)
{
    if (VXDrawerRoom *previous = currentRoom()) {
        previous->giveBack();
        delete previous;
    }
    if (drawerWindow && sideView)
        currentRoom() = new VXDrawerRoom(drawerWindow, drawerWidth, sideView);
}

VXDrawerRoom::VXDrawerRoom(QWidget *drawerWindow, int drawerWidth, QWidget *sideView)
    : QObject(drawerWindow)
    , m_sideView(sideView)
    , m_window(sideView->window())
    , m_sideLeast(sideView->minimumWidth())
    , m_windowLeast(m_window->minimumWidth())
{
    // The side view at its least is as narrow as its layout lets it be; the window grows by what
    // the drawer needs beyond that, so that the views beside it keep their least widths.
    const int sideAtLeast = std::max(m_sideLeast, sideView->minimumSizeHint().width());
    sideView->setMinimumWidth(std::max(m_sideLeast, drawerWidth));
    m_window->setMinimumWidth(m_windowLeast + std::max(0, drawerWidth - sideAtLeast));
    drawerWindow->installEventFilter(this);
}

bool VXDrawerRoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide) {
        giveBack();
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}

void VXDrawerRoom::giveBack()
{
    if (m_sideView)
        m_sideView->setMinimumWidth(m_sideLeast);
    if (m_window)
        m_window->setMinimumWidth(m_windowLeast);
    m_sideView.clear();
    m_window.clear();
}
