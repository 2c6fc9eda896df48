#include "VXFramelessWindow.h"

#include "Tessarine/foundation/WindowMove.h"

#include "Tessarine/foundation/QVXPalette.h"

#include "platform/appkit/Appearance.h"
#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/QColorBridge.h"

#include <QMouseEvent>
#include <QWindow>

namespace Tessarine {

using platform::foundation::NotificationCenter;
using platform::foundation::NotificationObject;

VXFramelessWindow::VXFramelessWindow(QWidget *parent) : Window(Style::Frameless, parent)
{
    setAutoFillBackground(true);
    observeUsedPalette();
}

VXFramelessWindow::~VXFramelessWindow()
{
    NotificationCenter::defaultCenter().removeObserver(NotificationObject(static_cast<const QObject *>(this)));
}

void VXFramelessWindow::observeUsedPalette()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(NotificationObject(static_cast<const QObject *>(this)), QVXPalette::modeDidChangeNotification());
    center.addObserver(QVXPalette::modeDidChangeNotification(),
                       NotificationObject(static_cast<const QObject *>(&usedPalette())),
                       [this](const platform::foundation::Notification &) { backgroundColorNeedsUpdate(); },
                       NotificationObject(static_cast<const QObject *>(this)));
}

void VXFramelessWindow::setPalette(QVXPalette *palette)
{
    m_palette = palette;
    backgroundColorNeedsUpdate();
    observeUsedPalette();
}

void VXFramelessWindow::setTinted(bool tinted)
{
    m_isTinted = tinted;
    if (tinted)
        backgroundColorNeedsUpdate();
    else
        setBackgroundColor(systemWindowBackground());
}

QColor VXFramelessWindow::systemWindowBackground() const
{
    return platform::imaging::toQColor(platform::appkit::SystemColors::named(
        QStringLiteral("windowBackgroundColor"), platform::appkit::ViewAppearance::effective(*this)));
}

void VXFramelessWindow::setBackgroundColor(const QColor &colour)
{
    m_backgroundColor = colour;
    QPalette colours = QWidget::palette();
    colours.setColor(QPalette::Window, colour);
    QWidget::setPalette(colours);
}

void VXFramelessWindow::backgroundColorNeedsUpdate()
{
    using Kind = platform::appkit::Appearance::Kind;
    const QVXPalette &used = usedPalette();
    // The look the window would have without one of its own: comparing with its effective look
    // instead would clear, at the next update, the look given at this one.
    const bool windowIsDark = platform::appkit::Appearance::shared().isDark();
    const bool paletteIsDark = used.isDarkMode();
    platform::appkit::ViewAppearance::set(*this, windowIsDark != paletteIsDark
                                                     ? std::optional<Kind>(used.appearance())
                                                     : std::nullopt);
    if (!paletteIsDark && m_isTinted)
        setBackgroundColor(platform::imaging::toQColor(used.color(QStringLiteral("tintedWindowBackground"))));
    else
        setBackgroundColor(systemWindowBackground());
    repaint();
}

Qt::Edges VXFramelessWindow::resizeEdgesAt(const QPoint &point) const
{
    Qt::Edges edges;
    if (point.x() < resizeGrip)
        edges |= Qt::LeftEdge;
    if (point.x() >= width() - resizeGrip)
        edges |= Qt::RightEdge;
    if (point.y() < resizeGrip)
        edges |= Qt::TopEdge;
    if (point.y() >= height() - resizeGrip)
        edges |= Qt::BottomEdge;
    return edges;
}

void VXFramelessWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        Window::mousePressEvent(event);
        return;
    }
    // Without the desktop's frame, the window's own edges resize it.
    const Qt::Edges edges = resizeEdgesAt(event->position().toPoint());
    QWindow *handle = windowHandle();
    if (edges && handle && handle->startSystemResize(edges))
        event->accept();
    else if (WindowMove::begin(this))
        event->accept();
    else
        Window::mousePressEvent(event);
}

}  // namespace Tessarine
