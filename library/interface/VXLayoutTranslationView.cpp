/*
 * Turns a change of the parent's size into a new frame for this view. The parent's resize arrives
 * through an event filter, resizeWithOldSuperviewSize() splits the change on each axis, and
 * setFrame() stores the exact result, updates both constraints and places the widget. The filter
 * has to move along when the view gets another parent, which event() sees to. Keeping the exact
 * frame beside the rounded geometry stops rounding errors from adding up over many resizes.
 */
#include "library/interface/VXLayoutTranslationView.h"

#include "platform/animation/Layer.h"
#include "platform/controls/LayoutConstraint.h"

#include <QResizeEvent>

#include <utility>
#include <vector>

using platform::controls::LayoutConstraint;
namespace animation = platform::animation;

namespace {

// Shares `change` among the flexible parts in proportion to their lengths.
void distribute(double change, const std::vector<std::pair<bool, double *>> &parts)
{
    double flexible = 0;
    for (const auto &[isFlexible, length] : parts)
        flexible += isFlexible ? *length : 0;
    // With no flexible length there is no proportion to share by; the lengths stay as they are and
    // nothing is divided by zero.
    if (flexible <= 0)
        return;
    // The sum is taken before any length changes: a change of 30 over lengths 100 and 50 adds 20
    // and 10.
    for (const auto &[isFlexible, length] : parts)
        if (isFlexible)
            *length += change * *length / flexible;
}

}  // namespace

VXLayoutTranslationView::VXLayoutTranslationView(QWidget *parent)
    : View(parent), m_frame(frame())
{
    m_widthConstraint = LayoutConstraint::create(this, LayoutConstraint::Attribute::Width,
                                                 LayoutConstraint::Relation::Equal, nullptr,
                                                 LayoutConstraint::Attribute::NotAnAttribute, 1, width());
    m_heightConstraint = LayoutConstraint::create(this, LayoutConstraint::Attribute::Height,
                                                  LayoutConstraint::Relation::Equal, nullptr,
                                                  LayoutConstraint::Attribute::NotAnAttribute, 1, height());
    watchParent();
}

void VXLayoutTranslationView::setActive(bool active)
{
    m_active = active;
    // A frame given as plain geometry (by an interface file) is taken up before the rules hold it.
    if (active && geometry() != roundedFrame())
        setFrame(QRectF(geometry()));
    if (active)
        LayoutConstraint::activate({m_widthConstraint, m_heightConstraint});
    else
        LayoutConstraint::deactivate({m_widthConstraint, m_heightConstraint});
}

QRect VXLayoutTranslationView::roundedFrame() const
{
    // Rounded as the constraints round, so the widget matches them whether active or not.
    return {qRound(m_frame.x()), qRound(m_frame.y()), qRound(m_frame.width()), qRound(m_frame.height())};
}

void VXLayoutTranslationView::setFrame(const QRectF &frame)
{
    // Stored first, because roundedFrame() below reads it.
    m_frame = frame;
    if (m_widthConstraint)
        m_widthConstraint->setConstant(frame.width());
    if (m_heightConstraint)
        m_heightConstraint->setConstant(frame.height());
    setGeometry(roundedFrame());
}

void VXLayoutTranslationView::resizeWithOldSuperviewSize(const QSizeF &oldSize)
{
    if (!parentWidget() || m_autoresizingMask == 0)
        return;
    const QSizeF newSize = parentWidget()->size();
    // Work from the exact frame when the widget still stands where it was put.
    const QRectF current = geometry() == roundedFrame() ? m_frame : QRectF(geometry());
    double x = current.x(), w = current.width(), right = oldSize.width() - x - w;
    // The bottom margin is measured against the old height, so top, height and bottom add up to it
    // before the change is shared.
    double bottom = oldSize.height() - current.bottom(), h = current.height(), top = current.top();
    distribute(newSize.width() - oldSize.width(), {{bool(m_autoresizingMask & animation::MinXMargin), &x},
                                                   {bool(m_autoresizingMask & animation::WidthSizable), &w},
                                                   {bool(m_autoresizingMask & animation::MaxXMargin), &right}});
    distribute(newSize.height() - oldSize.height(), {{bool(m_autoresizingMask & animation::MinYMargin), &bottom},
                                                     {bool(m_autoresizingMask & animation::HeightSizable), &h},
                                                     {bool(m_autoresizingMask & animation::MaxYMargin), &top}});
    // The top is rebuilt from the bottom margin, so a view with no flexible part on this axis
    // keeps its distance from the bottom edge. When the parent grows from 200 to 300 high, a view
    // 100 high with 80 below it moves from y 20 to 120.
    setFrame(QRectF(x, newSize.height() - bottom - h, w, h));
}

void VXLayoutTranslationView::watchParent()
{
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = parentWidget();
    if (m_watchedParent)
        m_watchedParent->installEventFilter(this);
}

bool VXLayoutTranslationView::event(QEvent *event)
{
    // This event comes after the change, so parentWidget() is already the new parent.
    if (event->type() == QEvent::ParentChange)
        watchParent();
    return View::event(event);
}

bool VXLayoutTranslationView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedParent && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // The parent has its new size by now, so only the old one is passed on; an invalid old
        // size gives no change to measure.
        if (resize->oldSize().isValid())
            resizeWithOldSuperviewSize(QSizeF(resize->oldSize()));
    }
    return View::eventFilter(watched, event);
}
