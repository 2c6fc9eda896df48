/*
 * Checks that LMMiniToolbar keeps its button, its open constraint, its notifications and its
 * delegate in step whenever it opens or closes. The fixture wires one toolbar to a window that
 * starts hidden; a recording delegate and two observers write down what reaches them, so a test
 * can compare exact sequences. The tests outside the fixture take the bar from the document
 * interface or build it by hand, and follow its sliding on a clock they advance themselves. They
 * process events after advancing the clock, so that the animation can act on the new time.
 */
#include "application/windows/LMMiniToolbar.h"
#include "application/windows/LMMiniToolbarDelegate.h"

#include "library/controls/VXButton.h"
#include "library/panels/InterfaceKitClasses.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/VisibleClick.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

using platform::controls::LayoutConstraint;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;

namespace {

// Writes down every request the bar makes, in order.
class RecordingDelegate : public LMMiniToolbarDelegate {
public:
    void addImageForToolbar(LMMiniToolbar *) override { calls.push_back("image"); }
    void addTextForToolbar(LMMiniToolbar *) override { calls.push_back("text"); }
    void addObjectForToolbar(LMMiniToolbar *) override { calls.push_back("object"); }
    void addWatermarkForToolbar(LMMiniToolbar *) override { calls.push_back("watermark"); }
    // The flag is written down as one of two words, so the list alone tells which way the bar
    // went.
    void toolbarChangedFixed(LMMiniToolbar *, bool open) override { calls.push_back(open ? "open" : "closed"); }
    std::vector<std::string> calls;
};

class MiniToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sized but not shown: a test starts on the path without animation and shows the window
        // itself when it wants the other.
        window.resize(300, 100);
        bar = new QWidget(&window);
        button = new VXButton(&window);
        constraint = LayoutConstraint::create(bar, LayoutConstraint::Attribute::Height,
                                              LayoutConstraint::Relation::Equal, nullptr,
                                              LayoutConstraint::Attribute::NotAnAttribute, 1, 40);
        ASSERT_NE(constraint, nullptr);
        // The toolbar starts open, so its rule is made active to agree with that before it is
        // handed over.
        constraint->setActive(true);
        toolbar.setDelegate(&delegate);
        toolbar.setOpenCloseButton(button);
        toolbar.setOpenConstraint(constraint);
        toolbar.setAnimationContainer(&window);
        for (const QString &name : {LMMiniToolbar::didOpenNotification, LMMiniToolbar::didCloseNotification})
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const Notification &note) {
                    posts.push_back(note.name());
                    // The sender is kept as well, because the observer is registered without
                    // naming one.
                    postedFor = note.qobject();
                }));
    }
    void TearDown() override
    {
        // The observers hold this fixture's address and the default center is shared, so one left
        // behind would write into a fixture that is gone.
        for (const auto token : tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
    }

    // Members are destroyed in reverse order: the toolbar goes first, while its delegate and the
    // window with the button and bar still exist.
    QWidget window;
    QWidget *bar = nullptr;
    VXButton *button = nullptr;
    LayoutConstraint *constraint = nullptr;
    RecordingDelegate delegate;
    LMMiniToolbar toolbar;
    std::vector<platform::foundation::ObserverToken> tokens;
    QStringList posts;
    QObject *postedFor = nullptr;
};

}  // namespace

// The lists are not cleared after SetUp, so this also shows that handing over the button,
// constraint and container announces nothing.
TEST_F(MiniToolbarTest, AnUnchangedStatePostsNothingAndTellsNoOne)
{
    EXPECT_TRUE(toolbar.isOpen());
    EXPECT_EQ(button->state(), 1);
    toolbar.setIsOpen(true);
    EXPECT_TRUE(posts.isEmpty());
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_TRUE(constraint->isActive());
}

TEST_F(MiniToolbarTest, ClosingWithoutAVisibleWindowSwitchesAtOnceAndStillAnnounces)
{
    ASSERT_FALSE(window.isVisible());
    toolbar.toggleOpenClose();
    EXPECT_FALSE(toolbar.isOpen());
    EXPECT_FALSE(constraint->isActive());
    EXPECT_EQ(button->state(), 0);
    EXPECT_EQ(posts, QStringList{LMMiniToolbar::didCloseNotification});
    // Observers get the animation container as the sender, not the toolbar.
    EXPECT_EQ(postedFor, &window);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"closed"});

    // Now the window is visible, yet no events are processed before the checks: the rule, the
    // notification and the delegate call must all be done when the toggle returns.
    window.show();
    toolbar.toggleOpenClose();
    EXPECT_TRUE(constraint->isActive()) << "switched inside the animation group";
    EXPECT_EQ(posts.last(), LMMiniToolbar::didOpenNotification);
    EXPECT_EQ(delegate.calls.back(), "open");
}

TEST_F(MiniToolbarTest, AConstraintGivenToAClosedBarIsSwitchedOffAndAddButtonsReachTheDelegate)
{
    toolbar.setIsOpen(false);
    auto *later = LayoutConstraint::create(bar, LayoutConstraint::Attribute::Width, LayoutConstraint::Relation::Equal,
                                           nullptr, LayoutConstraint::Attribute::NotAnAttribute, 1, 200);
    // Made active on purpose, so that its being off afterwards can only come from the closed
    // toolbar.
    later->setActive(true);
    toolbar.setOpenConstraint(later);
    EXPECT_FALSE(later->isActive());

    // Closing the bar above has already recorded "closed".
    delegate.calls.clear();
    toolbar.addImage();
    toolbar.addText();
    toolbar.addObject();
    toolbar.addWatermark();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"image", "text", "object", "watermark"}));
}

TEST(MiniToolbarInterfaceTest, TheDocumentBarOpensAndClosesByItsButton)
{
    registerInterfaceKitClasses();
    platform::appkit::InterfaceLoader loader;
    std::unique_ptr<QWidget> window(loader.loadInterface(QStringLiteral("LMDocument")));
    ASSERT_NE(window, nullptr);
    RecordingDelegate delegate;
    LMMiniToolbar toolbar;
    toolbar.takeInterfaceOutlets(window.get());
    toolbar.setDelegate(&delegate);
    // Closed while the window is still hidden, so one round of events is enough to find the width
    // at 0.
    toolbar.setIsOpen(false);
    window->resize(900, 500);
    window->show();
    QCoreApplication::processEvents();
    auto *buttons = window->findChild<QWidget *>(QStringLiteral("miniToolbarButtons"));
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(toolbar.openConstraint(), nullptr);
    EXPECT_EQ(buttons->width(), 0) << "closed";

    // Installed before the click, so that the slide begins and ends on this clock.
    platform::foundation::ManualClock clock(10);
    platform::foundation::Clock::setCurrent(&clock);
    ASSERT_TRUE(clickVisible(toolbar.openCloseButton(), QPoint(10, 10)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(toolbar.isOpen());
    // The bar opens in half a second.
    for (int step = 0; step < 12; ++step) {
        // Twelve steps of 0.05 make 0.6 seconds, a little past the end of the slide.
        clock.advance(0.05);
        QCoreApplication::processEvents();
    }
    platform::foundation::Clock::setCurrent(nullptr);
    // Compared with the rule's own constant, so the interface may change the width without
    // breaking the test.
    EXPECT_EQ(buttons->width(), int(toolbar.openConstraint()->constant()));

    delegate.calls.clear();
    ASSERT_TRUE(clickVisible(window->findChild<VXButton *>(QStringLiteral("addTextButton")), QPoint(10, 10)));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"text"});
}

TEST(MiniToolbarAnimation, TheButtonsMoveToTheirNewWidthInHalfASecondOfTheClock)
{
    platform::foundation::ManualClock clock(100);
    platform::foundation::Clock::setCurrent(&clock);
    // Advances in steps of 0.05: 0.1 takes two steps, 0.25 five and 0.6 twelve. The 1e-9 keeps a
    // rounded sum that falls a hair short from adding another step.
    const auto pump = [&clock](double seconds) {
        for (double passed = 0; passed < seconds - 1e-9; passed += 0.05) {
            clock.advance(0.05);
            QCoreApplication::processEvents();
        }
    };
    {
        // The block destroys the toolbar and its widgets while the clock is still in place.
        QWidget window;
        window.resize(400, 60);
        auto *buttons = new QWidget(&window);
        buttons->setMaximumWidth(0);  // closed, as the document interface has it
        auto *button = new VXButton(&window);
        auto *open = LayoutConstraint::create(buttons, LayoutConstraint::Attribute::Width, LayoutConstraint::Relation::Equal,
                                              nullptr, LayoutConstraint::Attribute::NotAnAttribute, 1, 120);
        open->setActive(true);
        // It gets neither a delegate nor an animation container, and must slide all the same.
        LMMiniToolbar toolbar;
        toolbar.setOpenCloseButton(button);
        toolbar.setOpenConstraint(open);
        window.show();
        pump(0.1);
        ASSERT_EQ(buttons->width(), 120);

        toolbar.toggleOpenClose();
        // The rule is off at once, so during the slide it is the maximum width that holds the
        // buttons.
        EXPECT_FALSE(open->isActive());
        EXPECT_EQ(buttons->maximumWidth(), 120) << "starts where it shows";
        pump(0.25);
        // Half the time need not mean half the width, so only a value strictly between the ends is
        // asked for.
        const int halfway = buttons->maximumWidth();
        EXPECT_GT(halfway, 0);
        EXPECT_LT(halfway, 120);

        // Turned back halfway, it opens from where it stands and keeps the rules' bounds after.
        toolbar.toggleOpenClose();
        EXPECT_TRUE(open->isActive());
        // No time has passed since the second toggle, so a jump to either end would show here.
        EXPECT_NEAR(buttons->maximumWidth(), halfway, 1);
        pump(0.6);
        // At rest both bounds meet, at 120 when open and at 0 when closed, which fixes the width.
        EXPECT_EQ(buttons->minimumWidth(), 120);
        EXPECT_EQ(buttons->maximumWidth(), 120);

        toolbar.toggleOpenClose();
        pump(0.6);
        EXPECT_EQ(buttons->maximumWidth(), 0);
        EXPECT_EQ(buttons->minimumWidth(), 0);
    }
    platform::foundation::Clock::setCurrent(nullptr);
}
