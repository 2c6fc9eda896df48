#include "platform/appkit/ViewOverflow.h"

#include "platform/animation/AnimationScheduler.h"
#include "platform/animation/Layer.h"
#include "platform/animation/LayerRenderer.h"
#include "platform/appkit/View.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace platform::appkit {

ViewOverflow::ViewOverflow(View &view, const QMargins &margins)
    : QWidget(view.parentWidget())
    , m_view(view)
    , m_margins(margins)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    view.installEventFilter(this);
    m_frameObserver = animation::AnimationScheduler::shared().addFrameObserver([this] { update(); });
    follow();
}

ViewOverflow::~ViewOverflow()
{
    animation::AnimationScheduler::shared().removeFrameObserver(m_frameObserver);
}

void ViewOverflow::setMargins(const QMargins &margins)
{
    m_margins = margins;
    follow();
}

bool ViewOverflow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::ZOrderChange:
        follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ViewOverflow::follow()
{
    QWidget *parent = m_view.parentWidget();
    if (parentWidget() != parent)
        setParent(parent);
    if (!parent) {
        hide();
        return;
    }
    setGeometry(m_view.geometry().marginsAdded(m_margins));
    // Just above the view: later siblings still cover what spills onto them.
    if (m_view.isHidden()) {
        hide();
        return;
    }
    const QSignalBlocker quiet(this);
    m_view.removeEventFilter(this);
    stackUnder(&m_view);
    m_view.stackUnder(this);
    m_view.installEventFilter(this);
    show();
}

void ViewOverflow::paintEvent(QPaintEvent *)
{
    const double scale = devicePixelRatioF();
    QImage picture(QSize(int(std::ceil(width() * scale)), int(std::ceil(height() * scale))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter layerPainter(&picture);
        layerPainter.scale(scale, scale);
        layerPainter.translate(QPointF(m_margins.left(), m_margins.top()) - m_view.layer().bounds().topLeft());
        animation::LayerRenderer::render(m_view.layer(), layerPainter);
    }
    picture.setDevicePixelRatio(scale);
    QPainter painter(this);
    // The view shows its own rectangle.
    painter.setClipRegion(QRegion(rect()).subtracted(QRegion(QRect(QPoint(m_margins.left(), m_margins.top()), m_view.size()))));
    painter.setOpacity(m_view.alphaValue());
    painter.drawImage(QPointF(), picture);
}

}  // namespace platform::appkit
