/*
 * Follows a disclosure button as it folds a panel away and brings it back. A click starts an
 * animation that shrinks the panel; when it ends, the button takes the rows out of the panel and
 * switches off the rules that tie it to other views. Unfolding reverses this, with the content put
 * back first. Time comes from a manual clock, so each test decides how far an animation gets, and
 * the state is kept in the user defaults under one key shared by the tests.
 */
#include "support/ClockSteps.h"

#include "Tessarine/controls/VXFoldingDisclosureButton.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

using namespace Tessarine;
using platform::controls::Button;
using platform::controls::LayoutConstraint;
using platform::foundation::Clock;
using platform::foundation::ManualClock;
using platform::foundation::UserDefaults;

namespace {

// The stored value is true for an unfolded panel and false for a folded one, the opposite of what
// setIsFoldedDefaultsKey() suggests.
const QString foldedKey = QStringLiteral("VXFoldingDisclosureButtonTest.unfolded");

// A window with the button above a panel of two rows; the panel's width follows the window's.
class VXFoldingDisclosureButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock is in place before the button exists, so nothing in the test runs on
        // real time.
        Clock::setCurrent(&clock);
        UserDefaults::standard().removeObject(foldedKey);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        button = new VXFoldingDisclosureButton(&window);
        button->setTitle(QStringLiteral("Details"));
        button->setState(Button::State::On);
        column->addWidget(button);
        panel = new QWidget(&window);
        auto *rows = new QVBoxLayout(panel);
        for (QWidget *&row : panelRows) {
            row = new QWidget(panel);
            row->setMinimumHeight(30);
            rows->addWidget(row);
        }
        column->addWidget(panel);
        column->addStretch();
        // A rule between the panel and another view, there so that the tests can see it switched
        // off by folding and on again by unfolding.
        widthRule = LayoutConstraint::create(panel, LayoutConstraint::Attribute::Width, LayoutConstraint::Relation::Equal,
                                             &window, LayoutConstraint::Attribute::Width, 1, 0);
        widthRule->setActive(true);
        window.resize(200, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        button->setFoldView(panel);
        settle();
    }
    void TearDown() override
    {
        // The defaults outlive the fixture, so the key is removed both before and after each test.
        UserDefaults::standard().removeObject(foldedKey);
        Clock::setCurrent(nullptr);
    }

    void click() { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); }
    void advance(double seconds) { testsupport::advanceInSteps(clock, seconds); }
    // Longer than a whole fold, which is about halfway after 0.25 seconds.
    void settle() { advance(0.6); }
    // Being a child of the panel is not enough: the rows must also sit in its layout in their old
    // order, and the first must not be left hidden.
    bool contentInPlace() const
    {
        return panelRows[0]->parentWidget() == panel && panelRows[1]->parentWidget() == panel
            && panel->layout()->indexOf(panelRows[0]) == 0 && panel->layout()->indexOf(panelRows[1]) == 1
            && !panelRows[0]->isHidden();
    }

    // Declared before the window and so destroyed after it and all the widgets inside it.
    ManualClock clock{100};
    QWidget window;
    VXFoldingDisclosureButton *button = nullptr;
    QWidget *panel = nullptr;
    QWidget *panelRows[2] = {};
    LayoutConstraint *widthRule = nullptr;
};

}  // namespace

TEST_F(VXFoldingDisclosureButtonTest, ClicksFoldTakeOutTheContentAndBringItBack)
{
    button->setIsFoldedDefaultsKey(foldedKey);
    const int open = panel->height();
    // Two rows of at least 30 points each; a panel that starts out flat could not show a fold.
    ASSERT_GE(open, 60);

    click();
    EXPECT_EQ(button->state(), Button::State::Off);
    EXPECT_TRUE(button->foldConstraint()->isActive());
    EXPECT_FALSE(UserDefaults::standard().boolForKey(foldedKey));
    advance(0.25);
    EXPECT_GT(panel->height(), 0) << "halfway through the fold";
    EXPECT_LT(panel->height(), open);
    EXPECT_TRUE(contentInPlace()) << "the content stays until the fold is over";
    // Together with the 0.25 seconds above this makes 0.6, past the end of the fold.
    advance(0.35);
    EXPECT_EQ(panel->height(), 0);
    EXPECT_TRUE(button->isDetached());
    // The rows have no parent at all while folded, so they cannot be found through the panel.
    EXPECT_EQ(panelRows[0]->parentWidget(), nullptr);
    EXPECT_FALSE(widthRule->isActive()) << "rules between views are off while folded";

    click();
    EXPECT_EQ(button->state(), Button::State::On);
    EXPECT_TRUE(contentInPlace()) << "the content is back before the unfold starts";
    EXPECT_TRUE(widthRule->isActive());
    EXPECT_FALSE(button->foldConstraint()->isActive());
    EXPECT_TRUE(UserDefaults::standard().boolForKey(foldedKey));
    settle();
    EXPECT_EQ(panel->height(), open);
    EXPECT_EQ(panel->maximumHeight(), QWIDGETSIZE_MAX) << "it may grow again as before";
}

// The second click comes 0.1 seconds into the fold. The end of that first fold must then no longer
// take the content out, although the clock runs well past it.
TEST_F(VXFoldingDisclosureButtonTest, ASecondQuickClickKeepsTheContent)
{
    click();
    advance(0.1);
    click();
    settle();
    EXPECT_EQ(button->state(), Button::State::On);
    EXPECT_FALSE(button->isDetached());
    EXPECT_TRUE(contentInPlace());
    EXPECT_GE(panel->height(), 60);
}

TEST_F(VXFoldingDisclosureButtonTest, WakesInTheStoredState)
{
    struct Case {
        const char *what;
        QVariant stored;
        Button::State state;
    };
    const Case cases[] = {
        {"nothing stored keeps the file's state", QVariant(), Button::State::On},
        {"stored false folds", false, Button::State::Off},
        {"stored true unfolds", true, Button::State::On},
    };
    for (const Case &test : cases) {
        // Each round first wakes and settles with the button set to On, so that the value stored
        // afterwards is picked up by the second wake-up.
        button->setState(Button::State::On);
        button->awakeFromNib();
        settle();
        button->setIsFoldedDefaultsKey(foldedKey);
        // An invalid value stands for nothing stored. The key is removed then, because a missing
        // value keeps the present state while a stored false folds.
        if (test.stored.isValid())
            UserDefaults::standard().setObject(test.stored, foldedKey);
        else
            UserDefaults::standard().removeObject(foldedKey);
        button->awakeFromNib();
        settle();
        EXPECT_EQ(button->state(), test.state) << test.what;
        EXPECT_EQ(panel->height() == 0, test.state == Button::State::Off) << test.what;
        EXPECT_TRUE(contentInPlace()) << test.what << ": waking detaches nothing";
    }
}

TEST_F(VXFoldingDisclosureButtonTest, WithoutAnimationTheFoldIsImmediateAndKeepsTheContent)
{
    button->setAnimateFold(false);
    click();
    // Read without advancing the clock, so the height has to drop within the click itself.
    EXPECT_EQ(panel->height(), 0);
    settle();
    EXPECT_FALSE(button->isDetached());
    EXPECT_TRUE(contentInPlace());
}

// Folding holds the panel at size 0 along one axis. Changing the axis or the view must lift that
// limit from the old place before setting it in the new one, or the panel would stay flat for
// good.
TEST_F(VXFoldingDisclosureButtonTest, AxisAndViewChangesReleaseTheOldRule)
{
    button->setAnimateFold(false);
    click();
    button->setVertical(false);
    EXPECT_EQ(panel->maximumHeight(), QWIDGETSIZE_MAX) << "the height is free again";
    EXPECT_EQ(panel->maximumWidth(), 0);

    QWidget other(&window);
    button->setFoldView(&other);
    EXPECT_GT(panel->maximumWidth(), 0) << "the view given up is no longer held";
    EXPECT_EQ(other.maximumWidth(), 0);
    // Giving up the fold view altogether frees the last one and leaves no constraint behind.
    button->setFoldView(nullptr);
    EXPECT_GT(other.maximumWidth(), 0);
    EXPECT_EQ(button->foldConstraint(), nullptr);
}

// The detached rows belong to the old panel, so they must go back there when the view changes and
// not move on to the new one.
TEST_F(VXFoldingDisclosureButtonTest, AnotherFoldViewGetsTheContentOfTheOldOneBack)
{
    click();
    settle();
    // The switch has to start from detached content, otherwise the rows would be in place without
    // any work by setFoldView().
    ASSERT_TRUE(button->isDetached());
    QWidget other(&window);
    button->setFoldView(&other);
    EXPECT_TRUE(contentInPlace());
}
