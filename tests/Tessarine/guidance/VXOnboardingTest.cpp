/*
 * Exercises an onboarding window made of a welcome page followed by named sections, from building
 * the page list through timed jumps to closing. The shared fixture installs a manual clock, so the
 * delayed steps of a jump run when a test advances time and pumps the event loop. Tests hand over
 * their sections first, then navigate by name, by single steps or by mouse clicks, and read back
 * the selected index, where 0 is the welcome page. The finish flag lives in the process-wide user
 * defaults and is removed after each test.
 */
#include "Tessarine/guidance/VXOnboarding.h"
#include "Tessarine/guidance/VXOnboardingController.h"
#include "Tessarine/guidance/VXOnboardingPageController.h"
#include "Tessarine/guidance/VXOnboardingSectionButtonController.h"
#include "Tessarine/guidance/VXOnboardingWelcomeController.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

using namespace Tessarine;
using platform::foundation::Clock;
using platform::foundation::ManualClock;
using platform::foundation::UserDefaults;

namespace {

// A section that is no page of the framework's own.
class OwnSection : public platform::controls::ViewController, public VXOnboarding {
public:
    explicit OwnSection(const QString &name) : m_name(name) { setView(new QWidget); }
    QString name() const override { return m_name; }
    VXOnboardingPageControllerDelegate *delegate() const override { return m_delegate; }
    void setDelegate(VXOnboardingPageControllerDelegate *delegate) override { m_delegate = delegate; }

private:
    QString m_name;
    VXOnboardingPageControllerDelegate *m_delegate = nullptr;
};

// An onboarding with page sections on a clock that moves only when told.
class VXOnboardingTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&clock); }
    void TearDown() override
    {
        // The clock is a member of the fixture and dies with it, so it must stop being the current
        // one first.
        Clock::setCurrent(nullptr);
        // The standard defaults outlive the fixture, and a flag left here would be seen by the
        // next test.
        UserDefaults::standard().removeObject(VXOnboardingController::didFinishDefaultsKey());
    }

    // Hands over one page per name in the given order, so names[i] becomes page i + 1 behind the
    // welcome page. The assertion ends this helper alone; the calling test goes on.
    void withPages(const QStringList &names)
    {
        std::vector<platform::controls::ViewController *> controllers;
        for (const QString &name : names) {
            // The fixture owns the controllers and the onboarding gets raw pointers. A growing
            // vector moves the unique_ptrs but not the controllers, so pointers gathered earlier
            // stay valid.
            pages.push_back(std::make_unique<VXOnboardingPageController>(name));
            controllers.push_back(pages.back().get());
        }
        onboarding.setViewControllers(controllers);
        ASSERT_NE(onboarding.window(), nullptr);
    }

    int selected() const { return onboarding.pageController()->selectedIndex(); }

    // Moves the clock, then pumps the event loop so that steps now due have run before the caller
    // looks. The second pass picks up work the first may have queued.
    void advance(double seconds)
    {
        clock.advance(seconds);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QStringList futureLines(const platform::foundation::LogCapture &log) const
    {
        QStringList lines;
        for (const QString &line : log.lines()) {
            if (line.startsWith(QStringLiteral("Future: ")))
                lines << line;
        }
        return lines;
    }

    ManualClock clock{10};
    std::vector<std::unique_ptr<VXOnboardingPageController>> pages;
    // Declared after the pages and the clock, so it is destroyed before them, while its page
    // pointers are still valid.
    VXOnboardingController onboarding;
};

}  // namespace

TEST_F(VXOnboardingTest, WithoutSectionsOnlyTheWelcomePageIsThere)
{
    withPages({});
    EXPECT_EQ(onboarding.sectionNames(), QStringList{QStringLiteral("Welcome")});
    EXPECT_EQ(onboarding.pageController()->arrangedObjects(), QVariantList{QStringLiteral("Welcome")});
    EXPECT_TRUE(onboarding.welcomeController()->stackView()->arrangedViews().isEmpty());
    EXPECT_EQ(onboarding.pageController()->selectedViewController(), onboarding.welcomeController());
}

TEST_F(VXOnboardingTest, AJumpStepsAtOnceAndThenEveryThreeTenths)
{
    withPages({QStringLiteral("Photos"), QStringLiteral("Texts"), QStringLiteral("Print")});
    platform::foundation::LogCapture log;
    // Print is page 3, so the jump from page 0 takes three steps: one at once and two delayed by
    // 0.3 and 0.6 seconds. Both delays count from this call, not from the step before.
    onboarding.goToPage(QStringLiteral("Print"));
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(futureLines(log), (QStringList{QStringLiteral("Future: 0.3"), QStringLiteral("Future: 0.6")}));
    // The clock starts at 10 and now reads 10.29, just short of the step due at 10.3. The next
    // advances take it to 10.31 and 10.61, past the steps due at 10.3 and 10.6.
    advance(0.29);
    EXPECT_EQ(selected(), 1);
    advance(0.02);
    EXPECT_EQ(selected(), 2);
    advance(0.3);
    EXPECT_EQ(selected(), 3);
    EXPECT_EQ(onboarding.pageController()->selectedViewController(), pages[2].get());

    log.clear();
    // Going back follows the same rhythm, 3 to 2 at once and then two delayed steps, which a
    // single advance of 0.6 covers. Unlike the forward jump it logs no delays.
    onboarding.goToPage(QStringLiteral("Welcome"));
    EXPECT_EQ(selected(), 2);
    advance(0.6);
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(futureLines(log).isEmpty());

    onboarding.goToPage(QStringLiteral("Welcome"));
    onboarding.goToPage(QStringLiteral("Nowhere"));
    advance(1);
    EXPECT_EQ(selected(), 0);
}

TEST_F(VXOnboardingTest, AStepOfTheUserEndsAJumpUnderWay)
{
    withPages({QStringLiteral("Photos"), QStringLiteral("Texts"), QStringLiteral("Print")});
    onboarding.goToPage(QStringLiteral("Print"));
    // The jump has reached page 1, so this step gives page 0. The full second that follows covers
    // both delayed steps, which would move the selection on if they were still pending.
    onboarding.previousPage();
    advance(1);
    EXPECT_EQ(selected(), 0);
    onboarding.goToPage(QStringLiteral("Print"));
    onboarding.goToPage(QStringLiteral("Photos"));  // from page 1: nothing to do, the jump goes on
    advance(1);
    EXPECT_EQ(selected(), 3);
}

TEST_F(VXOnboardingTest, SectionButtonsAreReusedAndTheDefaultIsHighlighted)
{
    onboarding.setDefaultSection(QStringLiteral("Texts"));
    withPages({QStringLiteral("Photos"), QStringLiteral("Texts")});
    VXOnboardingWelcomeController *welcome = onboarding.welcomeController();
    VXOnboardingSectionButtonController *photos = welcome->buttonByName(QStringLiteral("Photos"));
    ASSERT_NE(photos, nullptr);
    EXPECT_FALSE(photos->isDefault());
    EXPECT_TRUE(welcome->buttonByName(QStringLiteral("Texts"))->isDefault());
    EXPECT_EQ(welcome->buttonByName(QStringLiteral("Texts"))->titleLabel()->stringValue(), QStringLiteral("TextsTitle"));
    EXPECT_EQ(photos->subtitleLabel()->stringValue(), QStringLiteral("PhotosSubtitle"));
    // A default that matches no section and no default at all both clear the highlight that Texts
    // had.
    for (const auto &section : {std::optional<QString>(QStringLiteral("Other")), std::optional<QString>()}) {
        welcome->setDefaultSection(section);
        welcome->updateSectionButtons();
        EXPECT_FALSE(photos->isDefault());
        EXPECT_FALSE(welcome->buttonByName(QStringLiteral("Texts"))->isDefault());
    }
    // The same pointer and still two views after two updates: existing buttons are updated in
    // place, not built again and appended.
    EXPECT_EQ(welcome->buttonByName(QStringLiteral("Photos")), photos);
    EXPECT_EQ(welcome->stackView()->arrangedViews().size(), 2);
}

TEST_F(VXOnboardingTest, TheWelcomePageShowsASkipButtonOrACheckBox)
{
    withPages({QStringLiteral("Photos")});
    VXOnboardingWelcomeController *welcome = onboarding.welcomeController();
    ASSERT_NE(welcome->view(), nullptr);
    // The window is not shown here, so isVisible would be false for both controls; isHidden tells
    // them apart.
    EXPECT_TRUE(welcome->skipButton()->isHidden());
    EXPECT_FALSE(welcome->skipCheckbox()->isHidden());
    welcome->setSkipButtonTitle(QStringLiteral("Later"));
    EXPECT_FALSE(welcome->skipButton()->isHidden());
    EXPECT_EQ(welcome->skipButton()->title(), QStringLiteral("Later"));
    EXPECT_TRUE(welcome->skipButton()->isLocalized());
    EXPECT_TRUE(welcome->skipCheckbox()->isHidden());
    welcome->setSkipButtonTitle(std::nullopt);
    EXPECT_TRUE(welcome->skipButton()->isHidden());
    EXPECT_FALSE(welcome->skipCheckbox()->isHidden());
}

TEST_F(VXOnboardingTest, BothClosingPathsRememberTheFinish)
{
    withPages({QStringLiteral("Photos")});
    std::vector<bool> flagSeen;
    // Records the flag at the moment the closure runs, which reveals whether it was stored before
    // or after the finish was reported.
    onboarding.setDidFinishClosure([&flagSeen] {
        flagSeen.push_back(UserDefaults::standard().boolForKey(VXOnboardingController::didFinishDefaultsKey()));
    });
    onboarding.showWindow();
    onboarding.goToPage(QStringLiteral("Photos"));
    onboarding.closeOnboarding();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(VXOnboardingController::didFinishDefaultsKey()));
    EXPECT_EQ(selected(), 0);

    // With the flag of the first path still set, the check after the skip would pass even if
    // skipping stored nothing.
    UserDefaults::standard().removeObject(VXOnboardingController::didFinishDefaultsKey());
    onboarding.showWindow();
    onboarding.welcomeController()->skipOnboarding();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(VXOnboardingController::didFinishDefaultsKey()));
    // The skip closes first and remembers afterwards.
    EXPECT_EQ(flagSeen, (std::vector<bool>{true, false}));
}

TEST_F(VXOnboardingTest, OtherSectionsGetAPageButNoDelegate)
{
    OwnSection own(QStringLiteral("Own"));
    pages.push_back(std::make_unique<VXOnboardingPageController>(QStringLiteral("Photos")));
    onboarding.setViewControllers({&own, pages.back().get()});
    ASSERT_NE(onboarding.window(), nullptr);
    EXPECT_EQ(onboarding.sectionNames(),
              (QStringList{QStringLiteral("Welcome"), QStringLiteral("Own"), QStringLiteral("Photos")}));
    EXPECT_EQ(own.delegate(), nullptr);
    EXPECT_EQ(pages.back()->delegate(), &onboarding);
    onboarding.nextPage();
    EXPECT_EQ(onboarding.pageController()->selectedViewController(), &own);

    platform::foundation::LogCapture log;
    // 7 is not a section name, so the answer is a fallback identifier and a warning. The text is
    // matched literally and has to follow the logged wording.
    EXPECT_EQ(onboarding.pageIdentifier(onboarding.pageController(), 7), QStringLiteral("Unknown"));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Unkown object asked for identifiert '")));
    // A failed lookup still returns a controller with a view, not null.
    platform::controls::ViewController *empty = onboarding.pageViewController(onboarding.pageController(), QStringLiteral("Gone"));
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(empty->view(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: View Controller with name 'Gone' could not be found")));
}

TEST_F(VXOnboardingTest, SectionAndPageButtonsNavigate)
{
    withPages({QStringLiteral("Photos"), QStringLiteral("Texts")});
    onboarding.window()->resize(620, 460);
    onboarding.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(onboarding.window()));
    VXResizableButton *texts = onboarding.welcomeController()->buttonByName(QStringLiteral("Texts"))->button();
    ASSERT_NE(texts, nullptr);
    // Texts is page 2, so its button starts a jump: page 1 at once, page 2 after 0.3 seconds. The
    // buttons on the pages below move one step without waiting.
    QTest::mouseClick(texts, Qt::LeftButton, {}, texts->rect().center());
    EXPECT_EQ(selected(), 1);
    advance(0.3);
    EXPECT_EQ(selected(), 2);
    auto *back = pages[1]->view()->findChild<QWidget *>(QStringLiteral("previousButton"));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    EXPECT_EQ(selected(), 1);
    auto *next = pages[0]->view()->findChild<QWidget *>(QStringLiteral("nextButton"));
    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    EXPECT_EQ(selected(), 2);
}
