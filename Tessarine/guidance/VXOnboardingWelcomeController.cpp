/*
 * Builds the welcome page from the stored section names, default section and skip title. Loading
 * the view applies whatever was set before; later changes of the skip title show at once, those of
 * the sections at the next updateSectionButtons. A pressed section button calls back here, and its
 * name goes on to the delegate. Skipping bypasses the delegate and closes the window directly.
 */
#include "Tessarine/guidance/VXOnboardingWelcomeController.h"

#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/guidance/GuidanceClasses.h"
#include "Tessarine/guidance/InterfaceOwner.h"
#include "Tessarine/guidance/VXOnboardingSectionButtonController.h"
#include "Tessarine/guidance/VXOnboardingWelcomeControllerDelegate.h"

#include "platform/foundation/UserDefaults.h"

namespace Tessarine {

VXOnboardingWelcomeController::VXOnboardingWelcomeController(QObject *parent)
    : ViewController(QStringLiteral("VXOnboardingWelcomeController"), &kQVXBundle(), parent)
{
    registerGuidanceClasses();
}

void VXOnboardingWelcomeController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_stackView = outlet<platform::controls::StackView>(QStringLiteral("stackView"));
    m_skipButton = outlet<VXColorButton>(QStringLiteral("skipButton"));
    m_skipCheckbox = outlet<VXColorCheckbox>(QStringLiteral("skipCheckbox"));
    targetActionsAtOwner(view(), this);
    updateSkipControls();
    updateSectionButtons();
}

void VXOnboardingWelcomeController::setSkipButtonTitle(const std::optional<QString> &title)
{
    m_skipButtonTitle = title;
    updateSkipControls();
}

// One of the two controls is shown at a time: the button with a title, the check box without one.
// An empty string still counts as a title, because only the presence of a value is tested.
void VXOnboardingWelcomeController::updateSkipControls()
{
    if (m_skipButtonTitle) {
        if (m_skipButton) {
            m_skipButton->setTitle(*m_skipButtonTitle);
            m_skipButton->setLocalized(true);
        }
        if (m_skipCheckbox)
            m_skipCheckbox->setLocalized(true);
    }
    if (m_skipButton)
        m_skipButton->setHidden(!m_skipButtonTitle);
    if (m_skipCheckbox)
        m_skipCheckbox->setHidden(m_skipButtonTitle.has_value());
}

void VXOnboardingWelcomeController::updateSectionButtons()
{
    if (!m_stackView)
        return;
    // Emptying the stack first puts the buttons in the order of m_sectionNames and drops those no
    // longer listed. Their controllers stay in m_buttonByName for a later rebuild.
    for (QWidget *arranged : m_stackView->arrangedViews())
        m_stackView->removeView(arranged);
    for (const QString &name : std::as_const(m_sectionNames)) {
        // value() gives null for a name not seen before, so a name listed twice still gets only
        // one controller.
        VXOnboardingSectionButtonController *section = m_buttonByName.value(name);
        if (!section) {
            section = new VXOnboardingSectionButtonController(this);
            section->setName(name);
            section->updateDisplay();
            m_buttonByName.insert(name, section);
        }
        // Set anew for each button, so the former default loses its highlight when the default
        // moves. Without a default section none is highlighted.
        section->setDefault(m_defaultSection && *m_defaultSection == name);
        section->updateDisplay();
        section->setDelegate(this);
        // Name and default flag are set by now, so a view that loads on this call finds them in
        // its viewDidLoad.
        if (QWidget *sectionView = section->view())
            m_stackView->addView(sectionView, platform::controls::StackView::Gravity::Bottom);
    }
}

void VXOnboardingWelcomeController::sectionWasSelected(VXOnboardingSectionButtonController *section)
{
    if (m_delegate && section)
        m_delegate->welcomePage(this, section->name());
}

void VXOnboardingWelcomeController::skipOnboarding(QObject *)
{
    // Guarded so that skipping does not ask for a view that was never loaded. The finished flag is
    // stored in either case.
    if (isViewLoaded())
        view()->window()->close();
    platform::foundation::UserDefaults::standard().setObject(true, didFinishDefaultsKey());
}

}  // namespace Tessarine
