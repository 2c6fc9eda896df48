#pragma once

#include "Tessarine/guidance/VXOnboardingPageControllerDelegate.h"
#include "Tessarine/guidance/VXOnboardingWelcomeControllerDelegate.h"

#include "platform/controls/PageController.h"
#include "platform/controls/WindowController.h"
#include "platform/foundation/Timer.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Tessarine {

class VXOnboardingWelcomeController;

// The onboarding window: a welcome page listing the sections, then one page per section, held
// by a page controller that steps between them. Closing it through the pages or the skip
// control remembers "OnboardingDidFinish" for the host.
class VXOnboardingController : public platform::controls::WindowController,
                               public VXOnboardingPageControllerDelegate,
                               public VXOnboardingWelcomeControllerDelegate,
                               public platform::controls::PageController::Delegate {
    Q_OBJECT
public:
    static QString didFinishDefaultsKey() { return QStringLiteral("OnboardingDidFinish"); }
    static QString hideNextTimeDefaultsKey() { return QStringLiteral("OnboardingHideNextTime"); }
    // Seconds between the single steps of a jump over several pages.
    static constexpr double stepInterval = 0.3;

    explicit VXOnboardingController(QObject *parent = nullptr);
    ~VXOnboardingController() override;

    // The section pages in order; each adopts VXOnboarding. Read when the window loads.
    const std::vector<platform::controls::ViewController *> &viewControllers() const { return m_viewControllers; }
    void setViewControllers(const std::vector<platform::controls::ViewController *> &controllers);
    std::optional<QString> defaultSection() const { return m_defaultSection; }
    void setDefaultSection(const std::optional<QString> &section);
    void setDidFinishClosure(std::function<void()> closure) { m_didFinishClosure = std::move(closure); }
    VXOnboardingWelcomeController *welcomeController() const { return m_welcomeController; }
    QStringList sectionNames() const { return m_sectionNames; }
    platform::controls::PageController *pageController() const { return m_pageController; }

    // Steps page by page to the named page: the first step at once, the others `stepInterval`
    // apart. A new step or jump cancels the steps still pending.
    void goToPage(const QString &sectionName);
    void previousPage() override;
    void nextPage() override;
    void closeOnboarding() override;
    void welcomePage(VXOnboardingWelcomeController *welcome, const QString &didSelect) override;

    QString pageIdentifier(platform::controls::PageController *controller, const QVariant &object) override;
    platform::controls::ViewController *pageViewController(platform::controls::PageController *controller,
                                                           const QString &identifier) override;

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(bool forward);
    void cancelPendingSteps();

    QStringList m_sectionNames;
    QPointer<platform::controls::PageController> m_pageController;
    VXOnboardingWelcomeController *m_welcomeController;
    std::vector<platform::controls::ViewController *> m_viewControllers;
    std::function<void()> m_didFinishClosure;
    std::optional<QString> m_defaultSection;
    std::vector<std::shared_ptr<platform::foundation::Timer>> m_pendingSteps;
};

}  // namespace Tessarine
