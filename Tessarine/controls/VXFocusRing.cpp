#include "Tessarine/controls/VXFocusRing.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace Tessarine {

VXFocusRing::VXFocusRing(QWidget &control, MaskPainter mask, ColourSource colour)
    : QObject(&control), m_control(&control), m_mask(std::move(mask)), m_colour(std::move(colour))
{
    control.installEventFilter(this);
}

VXFocusRing::~VXFocusRing()
{
    delete m_surface;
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
    if (watched == m_control) {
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
    QWidget *parent = control ? control->parentWidget() : nullptr;
    if (!parent || !control->isVisible() || !control->hasFocus()) {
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
    m_surface->setGeometry(control->geometry().adjusted(-width, -width, width, width));
    m_surface->raise();
    m_surface->show();
    m_surface->update();
}

void VXFocusRing::paint()
{
    if (!m_control || !m_surface)
        return;
    const double ratio = m_surface->devicePixelRatioF();
    QImage shape(m_control->size() * ratio, QImage::Format_ARGB32_Premultiplied);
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
