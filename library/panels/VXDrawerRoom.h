#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// While a drawer is open over a side view of its window, the side view is kept at least as wide
// as the drawer, so that the drawer lies over it alone and never over what stands beside it; the
// window widens for that when it must. Both get their own least widths back as the drawer hides.
class VXDrawerRoom : public QObject {
public:
    // Room for the drawer window, of the given width, over the side view until the drawer hides.
    static void keep(QWidget *drawerWindow, int drawerWidth, QWidget *sideView);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VXDrawerRoom(QWidget *drawerWindow, int drawerWidth, QWidget *sideView);
    void giveBack();

    QPointer<QWidget> m_sideView;
    QPointer<QWidget> m_window;
    int m_sideLeast = 0;
    int m_windowLeast = 0;
};
