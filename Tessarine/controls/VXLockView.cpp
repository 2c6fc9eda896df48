/*
 * Covers a view with a tinted sheet and a padlock, and blurs that view, while the locked flag is
 * set. setLocked and a release on the padlock change the flag, updateBlur carries it to the other
 * view's layer, and drawRect adds the cover only while it is set. Presses and drags are swallowed
 * while locked, and mouseUp decides: a delegate is asked if there is one, else the view unlocks
 * itself. Pointer events keep a hover flag, which opens the drawn shackle.
 */
#include "Tessarine/controls/VXLockView.h"

#include "Tessarine/controls/HoverTrackingArea.h"
#include "Tessarine/controls/VXLockViewDelegate.h"

#include "platform/animation/Layer.h"
#include "platform/appkit/SystemColors.h"
#include "platform/appkit/TrackingArea.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/imaging/QColorBridge.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>

namespace Tessarine {

using platform::appkit::TrackingArea;

namespace {

const QString lockAreaName = QStringLiteral("VXLockView.lock");
constexpr double lockButtonSide = 48;
constexpr double shackleRadius = 8;
constexpr double shackleWidth = 3;

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

}  // namespace

VXLockView::VXLockView(QWidget *parent) : View(parent)
{
    // Colours are resolved for the appearance in force at construction and kept as plain values,
    // which the setters can replace.
    const auto systemColor = [this](const char *name) {
        return platform::imaging::toQColor(platform::appkit::SystemColors::named(
            QString::fromLatin1(name), platform::appkit::ViewAppearance::effective(*this)));
    };
    m_overlayColor = withAlpha(systemColor("systemGrayColor"), 0.3);
    m_buttonColor = withAlpha(systemColor("controlColor"), 0.3);
    m_lockColor = systemColor("labelColor");
    m_fixedLockColor = systemColor("systemRedColor");
}

VXLockView::~VXLockView()
{
    // The blur sits on the other view's layer and would outlast this view if it were not cleared.
    if (m_viewToLock)
        m_viewToLock->layer().setBlurRadius(0);
}

void VXLockView::setViewToLock(platform::appkit::View *view)
{
    // A view being replaced loses its blur here, because updateBlur only reaches the new one.
    if (m_viewToLock && m_viewToLock != view)
        m_viewToLock->layer().setBlurRadius(0);
    m_viewToLock = view;
    updateBlur();
}

void VXLockView::setLocked(bool locked)
{
    m_locked = locked;
    // Locking also shows the view. Unlocking does not hide it; it merely stops drawing the cover.
    if (locked)
        show();
    updateBlur();
    setNeedsDisplay();
}

void VXLockView::setAllowUnlocking(bool allow)
{
    // The padlock's colour and its open shackle both depend on this, hence the redraw.
    m_allowUnlocking = allow;
    setNeedsDisplay();
}

void VXLockView::redisplayWhileLocked()
{
    // These colours appear only in the locked drawing, so an unlocked view has nothing to repaint.
    if (m_locked)
        setNeedsDisplay();
}

void VXLockView::setOverlayColor(const QColor &colour)
{
    m_overlayColor = colour;
    redisplayWhileLocked();
}

void VXLockView::setButtonColor(const QColor &colour)
{
    m_buttonColor = colour;
    redisplayWhileLocked();
}

void VXLockView::setLockColor(const QColor &colour)
{
    m_lockColor = colour;
    redisplayWhileLocked();
}

void VXLockView::setFixedLockColor(const QColor &colour)
{
    m_fixedLockColor = colour;
    redisplayWhileLocked();
}

void VXLockView::updateBlur()
{
    if (m_viewToLock)
        m_viewToLock->layer().setBlurRadius(m_locked ? blurRadius : 0);
}

// Drawing, tracking area and hit tests all use this square, so they agree. In bounds of 200 by 100
// it starts at (76, 26) and is 48 on each side.
QRectF VXLockView::lockButtonRect() const
{
    const QPointF centre = bounds().center();
    return {centre.x() - lockButtonSide / 2, centre.y() - lockButtonSide / 2, lockButtonSide, lockButtonSide};
}

void VXLockView::setMouseOverLock(bool over)
{
    m_mouseOverLock = over;
    setNeedsDisplay();
}

void VXLockView::updateTrackingAreas()
{
    removeTrackingArea(lockAreaName);
    // Asked from the cursor directly, because a resize can move the padlock under a resting
    // pointer without any mouse event.
    const bool over = isVisible() && lockButtonRect().contains(mapFromGlobal(QCursor::pos()));
    setMouseOverLock(over);
    addTrackingArea(hoverTrackingArea(lockButtonRect(),
                                      TrackingArea::Options(TrackingArea::MouseEnteredAndExited)
                                          | TrackingArea::MouseMoved | TrackingArea::ActiveInKeyWindow,
                                      lockAreaName, over));
}

void VXLockView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    if (!m_locked)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath cover;
    cover.addRoundedRect(bounds(), m_cornerRadius, m_cornerRadius);
    painter.fillPath(cover, m_overlayColor);
    QPainterPath button;
    button.addRoundedRect(lockButtonRect(), m_cornerRadius, m_cornerRadius);
    painter.fillPath(button, m_buttonColor);

    const QColor lock = m_allowUnlocking ? m_lockColor : m_fixedLockColor;
    const QPointF c = bounds().center();
    QPainterPath body;
    // The body reaches from 4 above the centre to 18 below, and the shackle's arc tops out at 10 +
    // 8 = 18 above, so the padlock as a whole is centred.
    body.addRoundedRect(QRectF(c.x() - 13, c.y() - 4, 26, 22), 3, 3);
    painter.fillPath(body, lock);

    // The shackle rises from the body and arcs over the top; its right leg is left out (open)
    // as a hint while the pointer is over a padlock that may be opened.
    QPainterPath shackle(QPointF(c.x() - shackleRadius, c.y() - 4));
    shackle.lineTo(c.x() - shackleRadius, c.y() - 10);
    // Qt measures angles counter-clockwise from three o'clock: starting at 180 and sweeping -180
    // goes from the left leg's top over to the right side. The arc's square is centred 10 above
    // the middle, level with the end of that leg.
    shackle.arcTo(QRectF(c.x() - shackleRadius, c.y() - 10 - shackleRadius, 2 * shackleRadius, 2 * shackleRadius),
                  180, -180);
    if (!(m_mouseOverLock && m_allowUnlocking))
        shackle.lineTo(c.x() + shackleRadius, c.y() - 4);
    painter.strokePath(shackle, QPen(lock, shackleWidth));
    painter.restore();
}

void VXLockView::mouseEntered(const platform::appkit::Event &event)
{
    setMouseOverLock(lockButtonRect().contains(event.locationInView));
}

void VXLockView::mouseMoved(const platform::appkit::Event &event)
{
    setMouseOverLock(lockButtonRect().contains(event.locationInView));
}

void VXLockView::mouseExited(const platform::appkit::Event &)
{
    setMouseOverLock(false);
}

void VXLockView::mouseDown(const platform::appkit::Event &event)
{
    // While locked the press stops here and the base class never gets it; only the release
    // matters.
    if (!m_locked)
        View::mouseDown(event);
}

void VXLockView::mouseDragged(const platform::appkit::Event &event)
{
    if (!m_locked)
        View::mouseDragged(event);
}

void VXLockView::mouseUp(const platform::appkit::Event &event)
{
    // A padlock that may not be opened leaves the release to the base class, just as an unlocked
    // view does.
    if (!m_locked || !m_allowUnlocking) {
        View::mouseUp(event);
        return;
    }
    // Only the place of the release counts, and one beside the padlock is swallowed.
    if (!lockButtonRect().contains(event.locationInView))
        return;
    if (m_delegate) {
        // The lock stays on here: whether and when to call setLocked(false) is up to the delegate.
        m_delegate->unlock(*this);
        return;
    }
    // Without a delegate the view unlocks at once, clearing the blur and redrawing without the
    // cover.
    m_locked = false;
    updateBlur();
    setNeedsDisplay();
}

}  // namespace Tessarine
