/*
 * Folds another view to zero length along one axis and unfolds it again, following the button's
 * state. A click runs sendAction, which calls foldStep: content is put back, the zero-length
 * constraint is switched by the state and, when animating, the view's maximum length is moved
 * inside an animation group. The end of that group runs didFold, which takes the content out after
 * a fold or gives the old maximum back after an unfold. The subviews and constraints handled this
 * way are those setFoldView found, so the content has to be in the view before that call.
 */
#include "Tessarine/controls/VXFoldingDisclosureButton.h"

#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/controls/ScrollView.h"
#include "platform/foundation/UserDefaults.h"

#include <QBoxLayout>

namespace Tessarine {

using platform::controls::AnimationContext;
using platform::controls::Animator;
using platform::controls::LayoutConstraint;

VXFoldingDisclosureButton::VXFoldingDisclosureButton(QWidget *parent) : Button(parent)
{
    setBezelStyle(BezelStyle::Disclosure);
    setButtonType(ButtonType::PushOnPushOff);
    setBordered(false);
    setAlignment(Qt::AlignLeft);
}

VXFoldingDisclosureButton::~VXFoldingDisclosureButton()
{
    // Content taken out goes back to its view, or with the view gone, away.
    setDetached(false);
    // With the fold view gone, setDetached puts nothing back, so subviews taken out still have no
    // parent that would delete them. Those put back belong to the fold view and are left alone.
    for (const Subview &subview : std::as_const(m_foldSubviews)) {
        if (subview.view && !subview.view->parentWidget())
            delete subview.view;
    }
}

void VXFoldingDisclosureButton::setVertical(bool vertical)
{
    m_vertical = vertical;
    // The axis is fixed when the constraint is created, so a change of axis needs a new one.
    // Without a fold view, setFoldView makes it later.
    if (m_foldView)
        makeFoldConstraint();
}

void VXFoldingDisclosureButton::setFoldView(QWidget *view)
{
    // Has to come first: it works on the old view and the old lists, which are replaced below.
    setDetached(false);
    // The view given up is no longer held at zero size.
    if (m_foldConstraint && m_foldView != view) {
        m_foldConstraint->setActive(false);
        delete m_foldConstraint;
    }
    m_foldView = view;
    m_foldConstraints.clear();
    m_foldSubviews.clear();
    if (!view)
        return;
    makeFoldConstraint();
    // Rules between two views; a view's own fixed sizes keep working while folded.
    for (LayoutConstraint *constraint : LayoutConstraint::constraints(view)) {
        // A rule that relates the view only to itself, such as its width to its height, is left
        // out as well.
        if (constraint->secondItem() && !(constraint->firstItem() == view && constraint->secondItem() == view))
            m_foldConstraints << constraint;
    }
    // The index -1 means "not in a layout". Index and hidden flag are read afresh whenever the
    // content is taken out.
    for (QWidget *subview : view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        m_foldSubviews << Subview{subview, -1, subview->isHidden()};
}

void VXFoldingDisclosureButton::makeFoldConstraint()
{
    if (m_foldConstraint) {
        m_foldConstraint->setActive(false);
        delete m_foldConstraint;
    }
    const auto attribute = m_vertical ? LayoutConstraint::Attribute::Height : LayoutConstraint::Attribute::Width;
    // With no second item the constant 0.0 is the whole right side, so the rule reads height (or
    // width) = 0. It is active exactly while the button is folded.
    m_foldConstraint = LayoutConstraint::create(m_foldView, attribute, LayoutConstraint::Relation::Equal, nullptr,
                                                attribute, 1.0, 0.0);
    if (m_foldConstraint)
        m_foldConstraint->setActive(isFolded());
}

void VXFoldingDisclosureButton::setDetached(bool detached)
{
    // Repeated calls do nothing. A second detach would otherwise record index -1 for views that
    // have already left the layout, and their places would be lost.
    if (detached == m_detached)
        return;
    m_detached = detached;
    auto *box = m_foldView ? qobject_cast<QBoxLayout *>(m_foldView->layout()) : nullptr;
    if (!detached) {
        for (const Subview &subview : std::as_const(m_foldSubviews)) {
            if (!subview.view || !m_foldView)
                continue;
            // Qt hides a widget when its parent changes, so the visibility is set again below from
            // the recorded flag.
            subview.view->setParent(m_foldView);
            // The index is capped because the box may still hold fewer items than before: index 2
            // in an empty box becomes 0.
            if (box && subview.layoutIndex >= 0)
                box->insertWidget(std::min(subview.layoutIndex, box->count()), subview.view);
            else if (m_foldView->layout())
                m_foldView->layout()->addWidget(subview.view);
            subview.view->setVisible(!subview.hidden);
        }
        // Switched on only after the views are back under the fold view; taking out runs the other
        // way round, constraints first.
        for (const auto &constraint : std::as_const(m_foldConstraints)) {
            if (constraint)
                constraint->setActive(true);
        }
        return;
    }
    for (const auto &constraint : std::as_const(m_foldConstraints)) {
        if (constraint)
            constraint->setActive(false);
    }
    // Places first: each view taken out moves the later ones up in the layout.
    for (Subview &subview : m_foldSubviews) {
        if (!subview.view)
            continue;
        // isHidden tells whether the subview itself was hidden; one that is merely inside a hidden
        // parent must come back shown.
        subview.hidden = subview.view->isHidden();
        subview.layoutIndex = m_foldView && m_foldView->layout() ? m_foldView->layout()->indexOf(subview.view) : -1;
    }
    for (const Subview &subview : std::as_const(m_foldSubviews)) {
        if (subview.view)
            subview.view->setParent(nullptr);
    }
}

bool VXFoldingDisclosureButton::sendAction()
{
    // The fold starts before the action goes out, so receivers already find the constraint
    // switched.
    foldStep();
    return Button::sendAction();
}

void VXFoldingDisclosureButton::foldStep()
{
    // While this is set, didFold returns at once, so a completion arriving during the setup cannot
    // take the content out again.
    m_startingAnimation = true;
    if (m_animateFold) {
        AnimationContext::beginGrouping();
        AnimationContext::current().setDuration(foldDuration);
        // The button may be deleted before the animation ends, hence the guarded pointer.
        AnimationContext::current().setCompletionHandler([button = QPointer(this)] {
            if (button)
                button->didFold();
        });
    }
    // Needed in both directions: a fold shows the content shrinking, and an unfold needs it for
    // the size hint below.
    setDetached(false);
    if (m_foldConstraint && m_foldView) {
        const Qt::Orientation axis = m_vertical ? Qt::Vertical : Qt::Horizontal;
        const auto length = [&] { return m_vertical ? m_foldView->height() : m_foldView->width(); };
        const auto maximum = [&] { return m_vertical ? m_foldView->maximumHeight() : m_foldView->maximumWidth(); };
        const auto setMaximum = [&](int value) {
            m_vertical ? m_foldView->setMaximumHeight(value) : m_foldView->setMaximumWidth(value);
        };
        // Read before the constraint is switched, since that may change the length.
        const int shown = length();
        m_foldConstraint->setActive(isFolded());
        if (m_animateFold) {
            // The size rule holds at once; the largest length a layout may give moves to it
            // from the length shown.
            const int bound = maximum();
            // Unfolding from 0 with a natural height of 180 and no bound set: m_restoredMaximum
            // keeps 16777215, the maximum is set to 0 and animated to 180, and didFold gives
            // 16777215 back. When folding, the target is the maximum read after the constraint was
            // switched on.
            int target = bound;
            if (!isFolded()) {
                const QSize natural = m_foldView->sizeHint();
                m_restoredMaximum = bound;
                target = std::min(bound, m_vertical ? natural.height() : natural.width());
            }
            setMaximum(shown);
            Animator(m_foldView).setMaximumLength(axis, target);
        }
    }
    if (m_animateFold) {
        QWidget *root = platform::controls::ScrollView::enclosingScrollView(this);
        if (!root)
            root = window();
        // The layout runs while the group is still open, rather than later from the event loop
        // after the group has closed.
        if (root && root->layout())
            root->layout()->activate();
        AnimationContext::endGrouping();
    }
    // The stored value is true while unfolded, whatever the key's name suggests; awakeFromNib
    // reads it the same way.
    if (!m_isFoldedDefaultsKey.isEmpty())
        platform::foundation::UserDefaults::standard().setBool(!isFolded(), m_isFoldedDefaultsKey);
    m_startingAnimation = false;
}

// Goes by the state at the time it runs, not the one the animation started with. Only animated
// steps get here, so without animation the content stays in the view.
void VXFoldingDisclosureButton::didFold()
{
    if (m_startingAnimation)
        return;
    if (!isFolded()) {
        // Unfolded: the view may grow as far as it could before.
        if (m_foldView && m_foldConstraint && !m_foldConstraint->isActive())
            m_vertical ? m_foldView->setMaximumHeight(m_restoredMaximum) : m_foldView->setMaximumWidth(m_restoredMaximum);
        return;
    }
    setDetached(true);
}

void VXFoldingDisclosureButton::awakeFromNib()
{
    if (!m_isFoldedDefaultsKey.isEmpty()) {
        const QVariant stored = platform::foundation::UserDefaults::standard().objectForKey(m_isFoldedDefaultsKey);
        // With nothing stored, the button keeps the state it already has.
        if (stored.isValid())
            setState(stored.toBool() ? State::On : State::Off);
    }
    // The constraint may have been made under the earlier state, so it is matched to the restored
    // one, without animation and without taking the content out.
    if (m_foldConstraint)
        m_foldConstraint->setActive(isFolded());
}

}  // namespace Tessarine
