/*
 * Drives the onboarding window: a welcome page followed by the section pages. windowDidLoad()
 * builds one list of names that gives both the page order and the identifiers, and the page
 * controller calls back through pageIdentifier() and pageViewController() to turn an entry into a
 * page. Because the list is built there, setViewControllers() has to be called before the window
 * loads. A longer jump plays as single steps on timers, which any later navigation or closing
 * cancels.
 */
#include "Tessarine/guidance/VXOnboardingController.h"

#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/guidance/GuidanceClasses.h"
#include "Tessarine/guidance/VXOnboarding.h"
#include "Tessarine/guidance/VXOnboardingPageController.h"
#include "Tessarine/guidance/VXOnboardingWelcomeController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QDebug>
#include <QEvent>

namespace Tessarine {

using platform::foundation::Log;

VXOnboardingController::VXOnboardingController(QObject *parent)
    : WindowController(QStringLiteral("VXOnboardingController"), &kQVXBundle(), parent),
      m_welcomeController(new VXOnboardingWelcomeController(this))
{
    registerGuidanceClasses();
}

VXOnboardingController::~VXOnboardingController()
{
    // The waiting timers' closures use this object and must not fire after it is gone.
    cancelPendingSteps();
}

void VXOnboardingController::setViewControllers(const std::vector<platform::controls::ViewController *> &controllers)
{
    m_viewControllers = controllers;
}

void VXOnboardingController::setDefaultSection(const std::optional<QString> &section)
{
    m_defaultSection = section;
    m_welcomeController->setDefaultSection(section);
}

void VXOnboardingController::windowDidLoad()
{
    WindowController::windowDidLoad();
    m_welcomeController->setDefaultSection(m_defaultSection);
    m_welcomeController->setDelegate(this);
    window()->installEventFilter(this);

    m_sectionNames.clear();
    for (platform::controls::ViewController *controller : m_viewControllers) {
        // Controllers that do not implement VXOnboarding are passed over and get no page.
        auto *section = dynamic_cast<VXOnboarding *>(controller);
        if (!section)
            continue;
        if (auto *page = qobject_cast<VXOnboardingPageController *>(controller))
            page->setDelegate(this);
        m_sectionNames.append(section->name());
    }
    // The welcome page receives the names before its own is put in front, so it does not list
    // itself. Sections A and B end up as welcome, A, B, which makes index 0 the welcome page that
    // closeOnboarding() returns to.
    m_welcomeController->setSectionNames(m_sectionNames);
    m_welcomeController->updateSectionButtons();
    m_sectionNames.prepend(m_welcomeController->name());

    if (auto *pageView = outlet<QWidget>(QStringLiteral("pageView"))) {
        m_pageController = new platform::controls::PageController(this);
        m_pageController->setDelegate(this);
        m_pageController->setView(pageView);
        QVariantList pages;
        for (const QString &name : std::as_const(m_sectionNames))
            pages.append(name);
        m_pageController->setArrangedObjects(pages);
    }
}

QString VXOnboardingController::pageIdentifier(platform::controls::PageController *, const QVariant &object)
{
    if (object.typeId() == QMetaType::QString)
        return object.toString();
    QString printed;
    // The temporary QDebug writes into the string and is finished at the end of this statement, so
    // the text is complete for the warning.
    QDebug(&printed).noquote() << object;
    Log::warning(QStringLiteral("Unkown object asked for identifiert '") + printed + QStringLiteral("'"));
    return QStringLiteral("Unknown");
}

platform::controls::ViewController *VXOnboardingController::pageViewController(platform::controls::PageController *,
                                                                               const QString &identifier)
{
    if (identifier == m_welcomeController->name())
        return m_welcomeController;
    for (platform::controls::ViewController *controller : m_viewControllers) {
        auto *section = dynamic_cast<VXOnboarding *>(controller);
        if (section && section->name() == identifier)
            return controller;
    }
    Log::warning(QStringLiteral("View Controller with name '") + identifier + QStringLiteral("' could not be found"));
    // An unknown identifier still gets a controller, an empty page owned by this object, so the
    // caller never receives null.
    auto *empty = new platform::controls::ViewController(this);
    empty->setView(new QWidget);
    return empty;
}

void VXOnboardingController::goToPage(const QString &sectionName)
{
    if (!m_pageController)
        return;
    const int current = m_pageController->selectedIndex();
    const int target = int(m_sectionNames.indexOf(sectionName));
    // An unknown name gives -1. Both that and the page already shown return before the cancelling,
    // so a jump under way carries on.
    if (target < 0 || target == current)
        return;
    cancelPendingSteps();
    const bool forward = target > current;
    step(forward);
    // The first step is taken at once and the rest are timed. From index 0 to 3, two remain, due
    // after 1 and 2 times stepInterval; both delays count from now, not from each other.
    const int further = std::abs(target - current) - 1;
    for (int k = 1; k <= further; ++k) {
        const double delay = k * stepInterval;
        m_pendingSteps.push_back(platform::foundation::Timer::schedule(
            delay, false, [this, forward](platform::foundation::Timer &) { step(forward); }, this));
        if (forward)
            Log::line(QStringLiteral("Future: ") + QString::number(delay));
    }
}

void VXOnboardingController::step(bool forward)
{
    if (!m_pageController)
        return;
    forward ? m_pageController->navigateForward(this) : m_pageController->navigateBack(this);
}

void VXOnboardingController::cancelPendingSteps()
{
    // Clearing the list alone would only drop this object's hold on the timers, so each is stopped
    // first.
    for (const auto &timer : m_pendingSteps)
        timer->invalidate();
    m_pendingSteps.clear();
}

// A step the user asks for ends a jump still under way, so the window stays where they chose.
void VXOnboardingController::previousPage()
{
    cancelPendingSteps();
    step(false);
}

void VXOnboardingController::nextPage()
{
    cancelPendingSteps();
    step(true);
}

void VXOnboardingController::welcomePage(VXOnboardingWelcomeController *, const QString &didSelect)
{
    goToPage(didSelect);
}

void VXOnboardingController::closeOnboarding()
{
    // A step still waiting would otherwise move the window off the first page after the reset
    // below.
    cancelPendingSteps();
    // Stored before close(), so the closure that eventFilter() runs on the close event can already
    // read it.
    platform::foundation::UserDefaults::standard().setBool(true, didFinishDefaultsKey());
    close();
    if (m_pageController)
        m_pageController->setSelectedIndex(0);
}

bool VXOnboardingController::eventFilter(QObject *watched, QEvent *event)
{
    // Runs for every close of the window, by its title bar too, and only observes: the event goes
    // on to the base class, whose answer is returned.
    if (event->type() == QEvent::Close && watched == window() && m_didFinishClosure)
        m_didFinishClosure();
    return WindowController::eventFilter(watched, event);
}

}  // namespace Tessarine
