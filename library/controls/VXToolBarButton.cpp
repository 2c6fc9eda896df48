/*
 * Loads the button's images from its bar's folder and keeps its registration with the tool bar
 * beneath it up to date. The registration changes only in joinBar, which runs when cutsBar
 * changes, around a change of parent and on destruction; m_joinedBar remembers which bar to leave.
 */
#include "library/controls/VXToolBarButton.h"

#include "library/controls/VXToolBarView.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>

VXToolBarButton::VXToolBarButton(QWidget *parent)
    : VXButton(parent)
{
    // The tool bar is walked by Tab as the window's other controls are; Space presses the button.
    setFocusPolicy(Qt::TabFocus);
}

VXToolBarButton::~VXToolBarButton()
{
    joinBar(false);
}

void VXToolBarButton::registerInterfaceClass()
{
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXToolBarButton")))
        platform::appkit::InterfaceLoader::registerClass<VXToolBarButton>(QStringLiteral("VXToolBarButton"));
}

void VXToolBarButton::setName(const QString &name)
{
    VXButton::setName(name);
}

void VXToolBarButton::setBarName(const QString &barName)
{
    m_barName = barName;
    loadButton();
}

void VXToolBarButton::updateButton()
{
    loadButton();
}

void VXToolBarButton::loadButton()
{
    // The two names may be set in either order; nothing is loaded until both are there.
    if (name().isEmpty() || m_barName.isEmpty())
        return;
    forgetCachedImages();
    const auto bar = platform::foundation::Bundle::main().pathForResource(m_barName, QStringLiteral("barButton"));
    if (!bar)
        return;
    const QString folder = QDir(*bar).filePath(name() + QStringLiteral(".button"));
    if (QFileInfo(folder).isDir())
        loadButtonInDirectory(folder);
    updateButtonState();
}

void VXToolBarButton::setCutsBar(bool cutsBar)
{
    if (cutsBar == m_cutsBar)
        return;
    // Must be stored before joinBar runs, which reads it and would otherwise refuse to register.
    m_cutsBar = cutsBar;
    joinBar(cutsBar);
}

// Leaves the bar it was registered with, then, when asked, registers with the bar it now sits on.
void VXToolBarButton::joinBar(bool join)
{
    if (m_joinedBar) {
        m_joinedBar->removeBarButton(this);
        m_joinedBar = nullptr;
    }
    // On any other kind of parent the cast gives null and the button stays unregistered.
    auto *bar = qobject_cast<VXToolBarView *>(parentWidget());
    if (!join || !bar || !m_cutsBar)
        return;
    bar->registerBarButton(this);
    m_joinedBar = bar;
}

bool VXToolBarButton::event(QEvent *event)
{
    // Qt sends this while the old parent is still in place and ParentChange once the new one is
    // set, so the button leaves one bar before it joins the next.
    if (event->type() == QEvent::ParentAboutToChange)
        joinBar(false);
    const bool handled = VXButton::event(event);
    if (event->type() == QEvent::ParentChange)
        joinBar(true);
    return handled;
}
