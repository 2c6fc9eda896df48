#include "Tessarine/controls/VXFocusRing.h"

#include "Tessarine/foundation/QVXPalette.h"

#include "platform/appkit/View.h"
#include "platform/imaging/QColorBridge.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace Tessarine {

VXFocusRing::VXFocusRing(QWidget &control, MaskPainter mask, ColourSource colour)
    : QObject(&control), m_control(&control), m_place(&control), m_mask(std::move(mask)), m_colour(std::move(colour))
{
    control.installEventFilter(this);
    // This ring stands for the control's own.
    if (auto *view = qobject_cast<platform::appkit::View *>(&control))
        view->setShowsFocusRing(false);
}

VXFocusRing::~VXFocusRing()
{
    delete m_surface;
}

QColor VXFocusRing::ringColour(QColor accent)
{
    accent.setAlphaF(accent.alphaF() * 0.6);
    return accent;
}

VXFocusRing *VXFocusRing::insideBounds(QWidget &control, QWidget *shownIn)
{
    QWidget *place = shownIn ? shownIn : &control;
    auto *ring = new VXFocusRing(
        control, [place](QPainter &painter) { painter.fillRect(place->rect().adjusted(width, width, -width, -width), Qt::black); },
        [] { return ringColour(platform::imaging::toQColor(QVXPalette::shared().color(QStringLiteral("controlAccent")))); });
    if (shownIn) {
        ring->m_place = shownIn;
        shownIn->installEventFilter(ring);
    }
    return ring;
}

QWidget *VXFocusRing::shownSurface() const
{
    return m_surface && m_surface->isVisible() ? m_surface.data() : nullptr;
}

void VXFocusRing::update()
{
    if (m_surface)
        m_surface->update();
}

bool VXFocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_surface && event->type() == QEvent::Paint) {
        paint();
        return true;
    }
    if (watched == m_control || watched == m_place) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void VXFocusRing::follow()
{
    QWidget *control = m_control;
    QWidget *place = m_place;
    QWidget *parent = control && place ? place->parentWidget() : nullptr;
    if (!parent || !control->isVisible() || !place->isVisible() || !control->hasFocus()) {
        if (m_surface)
            m_surface->hide();
        return;
    }
    if (!m_surface) {
        m_surface = new QWidget(parent);
        m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_surface->setAttribute(Qt::WA_NoSystemBackground);
        m_surface->setFocusPolicy(Qt::NoFocus);
        m_surface->installEventFilter(this);
    } else if (m_surface->parentWidget() != parent) {
        m_surface->setParent(parent);
    }
    m_surface->setGeometry(place->geometry().adjusted(-width, -width, width, width));
    m_surface->raise();
    m_surface->show();
    m_surface->update();
}

void VXFocusRing::paint()
{
    if (!m_control || !m_place || !m_surface)
        return;
    const double ratio = m_surface->devicePixelRatioF();
    QImage shape(m_place->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(ratio);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        m_mask(painter);
    }
    // The band: the shape spread by the ring's width in every direction, less the shape itself.
    QImage band(m_surface->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    band.fill(Qt::transparent);
    QPainter painter(&band);
    for (int dx = -width; dx <= width; ++dx) {
        for (int dy = -width; dy <= width; ++dy) {
            if (dx * dx + dy * dy <= width * width)
                painter.drawImage(QPointF(width + dx, width + dy), shape);
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.drawImage(QPointF(width, width), shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(), QSizeF(m_surface->size())), m_colour());
    painter.end();
    QPainter(m_surface.data()).drawImage(QPointF(), band);
}

}  // namespace Tessarine
