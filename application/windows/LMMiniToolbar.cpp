/*
 * Opens and closes a bar of buttons by switching one layout constraint, and forwards the add
 * actions to a delegate. In a visible window setIsOpen measures the shown length, switches the
 * constraint and lets animateLength pin the item's minimum and maximum to a moving value on each
 * timer tick. finishAnimation gives the item its real bounds back, so it has to run before those
 * bounds are read again. takeInterfaceOutlets connects the buttons and creates the constraint from
 * a loaded interface.
 */
#include "application/windows/LMMiniToolbar.h"

#include "application/windows/LMMiniToolbarDelegate.h"

#include "library/controls/VXButton.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

using platform::controls::AnimationContext;
using platform::controls::LayoutConstraint;

LMMiniToolbar::LMMiniToolbar(QObject *parent) : QObject(parent) {}

LMMiniToolbar::~LMMiniToolbar()
{
    // The timer's callback uses this object, so it must not fire after destruction.
    if (m_animationTimer)
        m_animationTimer->invalidate();
}

void LMMiniToolbar::setIsOpen(bool open)
{
    if (open == m_isOpen)
        return;
    m_isOpen = open;
    if (m_openCloseButton)
        m_openCloseButton->setState(open ? VXButton::onState : VXButton::offState);
    QWidget *window = m_openCloseButton ? m_openCloseButton->window() : nullptr;
    // The length in view is taken before finishAnimation clears the animation, so that a toggle
    // halfway through starts from there and does not jump.
    const std::optional<int> shown = m_animation ? std::optional<int>(animatedLength()) : std::nullopt;
    // The pinned bounds must be gone before the constraint switches, or the next animation would
    // save them as the item's real ones.
    finishAnimation();
    if (window && window->isVisible()) {
        AnimationContext::runAnimationGroup([this, shown](AnimationContext &context) {
            context.setDuration(animationDuration);
            QWidget *item = m_openConstraint ? m_openConstraint->firstItem() : nullptr;
            // Measured before the switch; the target length is measured after it, in
            // animateLength.
            const int from = item ? shown.value_or(constrainedLength(item, false)) : 0;
            switchConstraint();
            if (item)
                animateLength(item, from, context);
        });
    } else {
        switchConstraint();
    }
    // Observers, and then the delegate, hear of the change as soon as the constraint is switched,
    // not when the movement ends.
    platform::foundation::NotificationCenter::defaultCenter().post(open ? didOpenNotification : didCloseNotification,
                                                                   window);
    if (m_delegate)
        m_delegate->toolbarChangedFixed(this, open);
}

void LMMiniToolbar::switchConstraint()
{
    if (m_openConstraint)
        m_openConstraint->setActive(m_isOpen);
}

bool LMMiniToolbar::isWidthConstraint() const
{
    // Without a constraint the bar counts as horizontal; only a constraint on the height makes it
    // vertical.
    return !m_openConstraint || m_openConstraint->firstAttribute() != LayoutConstraint::Attribute::Height;
}

int LMMiniToolbar::constrainedLength(const QWidget *item, bool bound) const
{
    const bool width = isWidthConstraint();
    if (!bound)
        return width ? item->width() : item->height();
    // The length the switched rules leave the bar's buttons.
    const int shown = width ? item->width() : item->height();
    const int lowest = width ? item->minimumWidth() : item->minimumHeight();
    const int highest = width ? item->maximumWidth() : item->maximumHeight();
    // The upper bound is raised to the lower one because std::clamp requires them in order: with a
    // minimum of 80 and a maximum of 50 the result is 80.
    return std::clamp(shown, lowest, std::max(lowest, highest));
}

void LMMiniToolbar::setLength(QWidget *item, int minimum, int maximum) const
{
    if (isWidthConstraint()) {
        item->setMinimumWidth(minimum);
        item->setMaximumWidth(maximum);
    } else {
        item->setMinimumHeight(minimum);
        item->setMaximumHeight(maximum);
    }
    // The container's layout is run at once, so that each step of the movement shows without
    // waiting for a later layout pass.
    if (m_animationContainer) {
        if (QLayout *layout = m_animationContainer->layout())
            layout->activate();
        m_animationContainer->updateGeometry();
    }
}

// The switched rules decide the end; meanwhile the buttons are held at lengths moving there
// on the current clock, and at the end the rules' own bounds come back.
void LMMiniToolbar::animateLength(QWidget *item, int from, const AnimationContext &context)
{
    const bool width = isWidthConstraint();
    Animation animation;
    animation.item = item;
    animation.from = from;
    // The target and both bounds are read here, after the constraint has switched and before
    // setLength below overwrites the bounds with the starting length.
    animation.to = constrainedLength(item, true);
    animation.minimum = width ? item->minimumWidth() : item->minimumHeight();
    animation.maximum = width ? item->maximumWidth() : item->maximumHeight();
    animation.start = platform::foundation::Clock::current().now();
    animation.duration = context.duration();
    animation.timing = context.timingFunction();
    // With nothing to move no timer is started. A duration of zero must also stop here, since
    // animatedLength divides by it.
    if (animation.from == animation.to || animation.duration <= 0) {
        setLength(item, animation.minimum, animation.maximum);
        return;
    }
    m_animation = animation;
    setLength(item, from, from);
    // Sixty ticks a second make about 30 steps in the 0.5 s duration. Each length comes from the
    // elapsed time and not from a count of ticks, so late ticks do not slow the movement.
    m_animationTimer = platform::foundation::Timer::schedule(1.0 / 60, true, [this](platform::foundation::Timer &) {
        // The item is held by a QPointer, which turns null if the widget is destroyed during the
        // movement.
        if (!m_animation || !m_animation->item) {
            finishAnimation();
            return;
        }
        if (platform::foundation::Clock::current().now() - m_animation->start >= m_animation->duration) {
            finishAnimation();
            return;
        }
        const int length = animatedLength();
        setLength(m_animation->item, length, length);
    }, this);
}

int LMMiniToolbar::animatedLength() const
{
    if (!m_animation)
        return 0;
    const double elapsed = platform::foundation::Clock::current().now() - m_animation->start;
    // Going from 200 to 40 in 0.5 s, after 0.125 s the time fraction is 0.25; where the timing
    // curve also gives 0.25, the length is 160.
    const double progress = m_animation->timing.valueAt(std::clamp(elapsed / m_animation->duration, 0.0, 1.0));
    return qRound(m_animation->from + (m_animation->to - m_animation->from) * progress);
}

void LMMiniToolbar::finishAnimation()
{
    if (m_animationTimer) {
        m_animationTimer->invalidate();
        m_animationTimer.reset();
    }
    if (!m_animation)
        return;
    // A copy is kept because the reset destroys the original, and the state is cleared first so
    // that the layout run by setLength finds no animation in progress.
    const Animation ended = *m_animation;
    m_animation.reset();
    if (ended.item)
        setLength(ended.item, ended.minimum, ended.maximum);
}

void LMMiniToolbar::setOpenConstraint(platform::controls::LayoutConstraint *constraint)
{
    m_openConstraint = constraint;
    // While the bar is open the constraint is left as the caller made it, so a caller has to
    // activate it beforehand.
    if (!m_isOpen)
        switchConstraint();
}

void LMMiniToolbar::setOpenCloseButton(VXButton *button)
{
    m_openCloseButton = button;
    // A button attached later takes on the state the bar already has.
    if (button)
        button->setState(m_isOpen ? VXButton::onState : VXButton::offState);
}

void LMMiniToolbar::addImage(QObject *)
{
    if (m_delegate)
        m_delegate->addImageForToolbar(this);
}

void LMMiniToolbar::addText(QObject *)
{
    if (m_delegate)
        m_delegate->addTextForToolbar(this);
}

void LMMiniToolbar::addObject(QObject *)
{
    if (m_delegate)
        m_delegate->addObjectForToolbar(this);
}

void LMMiniToolbar::addWatermark(QObject *)
{
    if (m_delegate)
        m_delegate->addWatermarkForToolbar(this);
}

void LMMiniToolbar::toggleOpenClose(QObject *)
{
    setIsOpen(!m_isOpen);
}

void LMMiniToolbar::viewDidResize(QObject *) {}

void LMMiniToolbar::takeInterfaceOutlets(QWidget *root)
{
    const std::pair<const char *, const char *> actions[] = {{"addImageButton", "addImage:"},
                                                             {"addTextButton", "addText:"},
                                                             {"addObjectButton", "addObject:"},
                                                             {"addWatermarkButton", "addWatermark:"},
                                                             {"openCloseButton", "toggleOpenClose:"}};
    for (const auto &[name, action] : actions) {
        // A button the interface lacks is skipped, and the others are still connected.
        if (auto *button = root->findChild<VXButton *>(QLatin1String(name))) {
            button->setTarget(this);
            button->setAction(QLatin1String(action));
        }
    }
    setOpenCloseButton(root->findChild<VXButton *>(QStringLiteral("openCloseButton")));
    if (QWidget *buttons = root->findChild<QWidget *>(QStringLiteral("miniToolbarButtons"))) {
        setAnimationContainer(buttons->parentWidget());
        // The open width is measured once, here; buttons added or retitled later do not change the
        // constraint.
        const int openWidth = buttons->layout() ? buttons->layout()->sizeHint().width() : buttons->sizeHint().width();
        LayoutConstraint *open = LayoutConstraint::create(buttons, LayoutConstraint::Attribute::Width,
                                                          LayoutConstraint::Relation::Equal, nullptr,
                                                          LayoutConstraint::Attribute::NotAnAttribute, 1, openWidth);
        // Activated before it is handed over, because setOpenConstraint touches it only when the
        // bar is closed, and then deactivates it.
        if (open)
            open->setActive(true);
        setOpenConstraint(open);
    }
}
