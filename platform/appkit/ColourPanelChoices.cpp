#include "platform/appkit/ColourPanelChoices.h"

#include <QColorDialog>
#include <QEvent>
#include <QMouseEvent>

namespace platform::appkit {

ColourPanelChoices::ColourPanelChoices(QColorDialog &panel)
    : QObject(&panel)
    , m_panel(panel)
{
    // The panel's parts take the presses themselves, so each is watched; parts made later are
    // watched as they come.
    panel.installEventFilter(this);
    for (QWidget *part : panel.findChildren<QWidget *>())
        part->installEventFilter(this);
    connect(&panel, &QColorDialog::currentColorChanged, this, &ColourPanelChoices::panelChanged);
}

bool ColourPanelChoices::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto *part = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            part->installEventFilter(this);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_buttonHeld = true;
        break;
    case QEvent::MouseButtonRelease:
        // Seen before the part handles the release: a change the release itself makes (a click
        // on a colour swatch) is told at once after this.
        if (m_buttonHeld && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
            m_buttonHeld = false;
            if (m_changedWhileHeld) {
                m_changedWhileHeld = false;
                emit chosen(m_panel.currentColor());
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ColourPanelChoices::panelChanged(const QColor &colour)
{
    if (m_buttonHeld && !m_continuous) {
        m_changedWhileHeld = true;
        return;
    }
    emit chosen(colour);
}

}  // namespace platform::appkit
