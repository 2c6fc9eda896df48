#include "application/LMMiniToolbar.h"

#include "application/LMMiniToolbarDelegate.h"

#include "library/foundation/VXButton.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLayout>
#include <QWidget>

#include <utility>

using platform::controls::AnimationContext;
using platform::controls::LayoutConstraint;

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

void LMMiniToolbar::takeInterfaceOutlets(QWidget *root)
{
    const std::pair<const char *, const char *> actions[] = {{"addImageButton", "addImage:"},
                                                             {"addTextButton", "addText:"},
                                                             {"addObjectButton", "addObject:"},
                                                             {"addWatermarkButton", "addWatermark:"},
                                                             {"openCloseButton", "toggleOpenClose:"}};
    for (const auto &[name, action] : actions) {
        if (auto *button = root->findChild<VXButton *>(QLatin1String(name))) {
            button->setTarget(this);
            button->setAction(QLatin1String(action));
        }
    }
    setOpenCloseButton(root->findChild<VXButton *>(QStringLiteral("openCloseButton")));
    if (QWidget *buttons = root->findChild<QWidget *>(QStringLiteral("miniToolbarButtons"))) {
        setAnimationContainer(buttons->parentWidget());
        const int openWidth = buttons->layout() ? buttons->layout()->sizeHint().width() : buttons->sizeHint().width();
        LayoutConstraint *open = LayoutConstraint::create(buttons, LayoutConstraint::Attribute::Width,
                                                          LayoutConstraint::Relation::Equal, nullptr,
                                                          LayoutConstraint::Attribute::NotAnAttribute, 1, openWidth);
        if (open)
            open->setActive(true);
        setOpenConstraint(open);
    }
}
