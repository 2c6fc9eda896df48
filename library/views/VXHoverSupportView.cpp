/*
 * Turns pointer moves and clicks into fades of an overlay's opacity, with a one-shot timer for the
 * delayed hide. Decisions rest on the fade's target, not on the opacity reached so far, so an
 * event in mid-fade sees the state being headed for. Showing leaves a pending hide running, while
 * hiding cancels it.
 */
#include "library/views/VXHoverSupportView.h"

#include "platform/foundation/Timer.h"

#include <QPainter>

using platform::appkit::Event;
using platform::appkit::TrackingArea;
using platform::foundation::Timer;

namespace {

const QString trackingName = QStringLiteral("VXHoverSupportView");

}  // namespace

VXHoverSupportView::VXHoverSupportView(QWidget *parent)
    : View(parent)
    , m_fade(new VXAlphaFade([this] { return m_hoverView ? m_hoverView->alphaValue() : 0.0; },
                             [this](double alpha) {
                                 // The overlay is held by a QPointer and may be destroyed while a
                                 // fade still runs.
                                 if (m_hoverView)
                                     m_hoverView->setAlphaValue(alpha);
                             },
                             this))
{
    updateTrackingAreas();
}

VXHoverSupportView::~VXHoverSupportView()
{
    stopHideTimer();
}

void VXHoverSupportView::setHoverView(platform::appkit::View *view)
{
    m_hoverView = view;
    m_fade->stop();
    // Takes over the new overlay's present opacity, so the next move or click judges it correctly.
    m_fade->setTarget(view ? view->alphaValue() : 0.0);
}

void VXHoverSupportView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    painter.fillRect(dirtyRect, Qt::black);
}

void VXHoverSupportView::showHover()
{
    m_fade->fadeTo(1.0, showDuration);
}

void VXHoverSupportView::hideHover()
{
    stopHideTimer();
    m_fade->fadeTo(0.0, hideDuration);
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
    if (!window()->isVisible() || !m_hoverView || m_fade->target() <= 0.0)
        return;
    m_hideTimer = Timer::schedule(seconds, false, [this](Timer &) { hideHover(); }, this);
}

void VXHoverSupportView::updateTrackingAreas()
{
    // Removing the area by name first keeps repeated calls from piling up duplicates.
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
    // The target is 1 as soon as a fade-in starts, so further moves do not restart it.
    if (m_fade->target() < 1.0 && !m_onlyClicks)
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
    // The second release of a double click has a count of 2 and is ignored, so it does not toggle
    // the overlay back.
    if (event.clickCount != 1 || !m_hoverView)
        return;
    stopHideTimer();
    if (m_fade->target() <= 0.0) {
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
        // The overlay tests points in its own coordinates, so its position is taken off first.
        const QPointF inOverlay = point - QPointF(m_hoverView->pos());
        if (QRectF(QPointF(), QSizeF(m_hoverView->size())).contains(inOverlay))
            if (QWidget *answer = m_hoverView->hitTest(inOverlay))
                return answer;
    }
    return this;
}
