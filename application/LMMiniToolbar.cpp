#include "application/LMMiniToolbar.h"

#include "application/LMMiniToolbarDelegate.h"

#include "library/foundation/VXButton.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLayout>
#include <QWidget>

using platform::controls::AnimationContext;

LMMiniToolbar::LMMiniToolbar(QObject *parent) : QObject(parent) {}

LMMiniToolbar::~LMMiniToolbar() = default;

void LMMiniToolbar::setIsOpen(bool open)
{
    if (open == m_isOpen)
        return;
    m_isOpen = open;
    if (m_openCloseButton)
        m_openCloseButton->setState(open ? 1 : 0);
    QWidget *window = m_openCloseButton ? m_openCloseButton->window() : nullptr;
    if (window && window->isVisible()) {
        AnimationContext::runAnimationGroup([this](AnimationContext &context) {
            context.setDuration(animationDuration);
            switchConstraint();
            if (m_animationContainer) {
                if (QLayout *layout = m_animationContainer->layout())
                    layout->activate();
                m_animationContainer->updateGeometry();
            }
        });
    } else {
        switchConstraint();
    }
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

void LMMiniToolbar::setOpenConstraint(platform::controls::LayoutConstraint *constraint)
{
    m_openConstraint = constraint;
    if (!m_isOpen)
        switchConstraint();
}

void LMMiniToolbar::setOpenCloseButton(VXButton *button)
{
    m_openCloseButton = button;
    if (button)
        button->setState(m_isOpen ? 1 : 0);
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
