#include "library/foundation/VXHoverSupportView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"

#include <QPainter>

#include <algorithm>

using platform::appkit::Event;
using platform::appkit::TrackingArea;
using platform::foundation::Clock;
using platform::foundation::Timer;

namespace {

const QString trackingName = QStringLiteral("VXHoverSupportView");
constexpr double fadeStep = 1.0 / 60.0;

}  // namespace

VXHoverSupportView::VXHoverSupportView(QWidget *parent)
    : View(parent)
{
    updateTrackingAreas();
}

VXHoverSupportView::~VXHoverSupportView()
{
    stopHideTimer();
    if (m_fadeTimer)
        m_fadeTimer->invalidate();
}

void VXHoverSupportView::setHoverView(platform::appkit::View *view)
{
    m_hoverView = view;
    m_targetAlpha = view ? view->alphaValue() : 0.0;
}

void VXHoverSupportView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    painter.fillRect(dirtyRect, Qt::black);
}

void VXHoverSupportView::fadeTo(double alpha, double duration)
{
    if (m_fadeTimer)
        m_fadeTimer->invalidate();
    if (!m_hoverView)
        return;
    m_targetAlpha = alpha;
    const double from = m_hoverView->alphaValue();
    const double start = Clock::current().now();
    QPointer<platform::appkit::View> overlay = m_hoverView;
    m_fadeTimer = Timer::schedule(fadeStep, true, [overlay, from, alpha, start, duration](Timer &timer) {
        if (!overlay) {
            timer.invalidate();
            return;
        }
        const double progress = std::clamp((Clock::current().now() - start) / duration, 0.0, 1.0);
        overlay->setAlphaValue(from + (alpha - from) * progress);
        if (progress >= 1.0)
            timer.invalidate();
    }, this);
}

void VXHoverSupportView::showHover()
{
    fadeTo(1.0, showDuration);
}

void VXHoverSupportView::hideHover()
{
    stopHideTimer();
    fadeTo(0.0, hideDuration);
}

void VXHoverSupportView::stopHideTimer()
{
    if (m_hideTimer)
        m_hideTimer->invalidate();
    m_hideTimer.reset();
}

bool VXHoverSupportView::hideIsPending() const
{
    return m_hideTimer && m_hideTimer->isValid();
}

void VXHoverSupportView::startHideTimer(double seconds)
{
    stopHideTimer();
    if (!window()->isVisible() || !m_hoverView || m_targetAlpha <= 0.0)
        return;
    m_hideTimer = Timer::schedule(seconds, false, [this](Timer &) { hideHover(); }, this);
}

void VXHoverSupportView::updateTrackingAreas()
{
    removeTrackingArea(trackingName);
    TrackingArea area;
    area.rect = bounds();
    area.options = TrackingArea::Options(TrackingArea::MouseMoved) | TrackingArea::ActiveAlways
        | TrackingArea::InVisibleRect;
    area.name = trackingName;
    addTrackingArea(area);
    View::updateTrackingAreas();
}

void VXHoverSupportView::mouseMoved(const Event &event)
{
    if (!m_hoverView)
        return;
    if (m_targetAlpha < 1.0 && !m_onlyClicks)
        showHover();
    if (QRectF(m_hoverView->geometry()).contains(event.locationInView))
        stopHideTimer();
    else
        startHideTimer(moveHideDelay);
}

void VXHoverSupportView::mouseDown(const Event &)
{
    // Taken so that the release comes here.
}

void VXHoverSupportView::mouseUp(const Event &event)
{
    if (event.clickCount != 1 || !m_hoverView)
        return;
    stopHideTimer();
    if (m_targetAlpha <= 0.0) {
        showHover();
        startHideTimer(clickHideDelay);
    } else {
        hideHover();
    }
}

QWidget *VXHoverSupportView::hitTest(const QPointF &point)
{
    if (!bounds().contains(point))
        return nullptr;
    if (m_hoverView && m_hoverView->parentWidget() == this) {
        const QPointF inOverlay = point - QPointF(m_hoverView->pos());
        if (QRectF(QPointF(), QSizeF(m_hoverView->size())).contains(inOverlay))
            if (QWidget *answer = m_hoverView->hitTest(inOverlay))
                return answer;
    }
    return this;
}
