/*
 * Runs two shadow strips, held as siblings of the scroll view, whose alpha shows how much of the
 * document is scrolled out of sight. Getting a parent leads to joinSuperview, which observes the
 * clip view, makes the strips and places them. Scrolling, moving, resizing and a new content
 * height all end in updateShadows, the one place that sets the alpha.
 */
#include "library/browsers/VXShadowedScrollView.h"

#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/SlowMotion.h"

#include <QEvent>

#include <algorithm>

namespace {

// A distance of 6 points gives 0.4, and 15 or more gives 1. A negative distance, as when the
// content ends above the visible bottom edge, gives 0.
double strength(double hiddenDistance)
{
    return std::clamp(hiddenDistance / VXShadowedScrollView::fullStrengthDistance, 0.0, 1.0);
}

VXImageView *makeStrip(const QString &imageName)
{
    auto *strip = new VXImageView;
    strip->setImageName(imageName);
    // The strips lie over the scroll view, so the pointer has to reach what is beneath them.
    strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    return strip;
}

}  // namespace

VXShadowedScrollView::VXShadowedScrollView(QWidget *parent)
    : ScrollView(parent)
{
    // While the base constructor runs, calls to event() do not reach this class yet, so a parent
    // given here is joined by hand.
    if (parent)
        joinSuperview();
}

VXShadowedScrollView::~VXShadowedScrollView()
{
    // The base destructor still runs after this one, and a clip view moving then would call
    // updateShadows on members already gone.
    disconnect(m_scrollObservation);
    // A strip in the superview may be its sibling that the superview is about to delete too, so
    // it goes on the next pass; a hidden strip has no other owner.
    for (VXImageView *strip : {m_topShadow.data(), m_bottomShadow.data()}) {
        if (!strip)
            continue;
        if (strip->parentWidget()) {
            strip->hide();
            strip->deleteLater();
        } else {
            delete strip;
        }
    }
}

bool VXShadowedScrollView::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        joinSuperview();
    return ScrollView::event(event);
}

void VXShadowedScrollView::joinSuperview()
{
    // Each change of parent comes through here, so the old connection goes first; otherwise every
    // scroll would update the strips several times.
    disconnect(m_scrollObservation);
    if (!parentWidget())
        return;
    contentView()->setPostsBoundsChangedNotifications(true);
    m_scrollObservation = connect(contentView(), &platform::controls::ClipView::boundsOriginChanged, this,
                                  [this] { updateShadows(); });
    // The strips are reused from one superview to the next. A superview that deleted them leaves
    // the pointers null, and they are made anew.
    if (!m_bottomShadow)
        m_bottomShadow = makeStrip(QStringLiteral("BentBottomShadow"));
    if (!m_topShadow)
        m_topShadow = makeStrip(QStringLiteral("BentTopShadow"));
    showStrip(m_bottomShadow, m_showBottomShadow);
    showStrip(m_topShadow, m_showTopShadow);
    placeShadows();
}

void VXShadowedScrollView::showStrip(VXImageView *strip, bool show)
{
    if (!strip)
        return;
    if (show && parentWidget()) {
        // Qt hides a widget that moves to another parent, so show() has to follow setParent().
        strip->setParent(parentWidget());
        strip->show();
        strip->raise();
    } else {
        strip->hide();
        strip->setParent(nullptr);
    }
}

void VXShadowedScrollView::setShowTopShadow(bool show)
{
    m_showTopShadow = show;
    showStrip(m_topShadow, show);
}

void VXShadowedScrollView::setShowBottomShadow(bool show)
{
    m_showBottomShadow = show;
    showStrip(m_bottomShadow, show);
}

void VXShadowedScrollView::setContentHeight(double height)
{
    m_contentHeight = height;
    updateShadows();
}

void VXShadowedScrollView::pushShadowsToFront()
{
    showStrip(m_bottomShadow, m_showBottomShadow);
    showStrip(m_topShadow, m_showTopShadow);
}

void VXShadowedScrollView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    placeShadows();
}

// The strips are siblings, not children, so they do not move along by themselves.
void VXShadowedScrollView::moveEvent(QMoveEvent *event)
{
    ScrollView::moveEvent(event);
    placeShadows();
}

// A frame at y 100 and 300 high puts the strips at y 100 and y 386. Hidden strips are placed too,
// so one shown later is already in position.
void VXShadowedScrollView::placeShadows()
{
    // Widget coordinates run downwards, so the top strip sits at the frame's origin.
    const QRectF f = frame();
    if (m_topShadow)
        m_topShadow->setGeometry(QRectF(f.x(), f.y(), f.width(), stripHeight).toAlignedRect());
    if (m_bottomShadow)
        m_bottomShadow->setGeometry(QRectF(f.x(), f.y() + f.height() - stripHeight, f.width(), stripHeight).toAlignedRect());
    updateShadows();
}

void VXShadowedScrollView::updateShadows()
{
    const QWidget *document = documentView();
    if (!document)
        return;
    const QRectF visible = documentVisibleRect();
    const double documentHeight = document->height();
    // Distances hidden above and below what is in sight, in widget coordinates (y down).
    const double hiddenAbove = visible.y();
    // With a content height of 300 and the visible part ending at 290, 10 points are hidden below,
    // however tall the document is.
    const double hiddenBelow = m_contentHeight < 0 ? documentHeight - visible.bottom()
                                                   : m_contentHeight - visible.bottom();
    using namespace platform::controls;
    AnimationContext::runAnimationGroup([&](AnimationContext &context) {
        // The strips follow the scrolling at once; exactly Shift slows them down for a look.
        context.setDuration(SlowMotion::duration(0, slowFadeDuration));
        if (m_topShadow)
            Animator(m_topShadow).setAlphaValue(strength(hiddenAbove));
        if (m_bottomShadow)
            Animator(m_bottomShadow).setAlphaValue(strength(hiddenBelow));
    });
}
