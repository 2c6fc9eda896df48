/*
 * Checks when the note asking for a rating appears, what each of its buttons stores, and how a
 * note is sized, attached to a window and closed. Much of the state lives outside the fixture, in
 * the shared controller, the standard user defaults and the source of held modifier keys, so it is
 * put back around each test. Tests of the start-up check call SetUpWindow first, then
 * noteShownAtStart once for each simulated program start. The last two tests build controllers of
 * their own.
 */
#include "library/help/VXNoteControllerDelegate.h"
#include "library/help/VXRateUsController.h"
#include "platform/controls/HeldModifiers.h"
#include "platform/controls/TextView.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/UserDefaults.h"

#include "support/DesktopBrowser.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::controls::HeldModifiers;
using platform::foundation::UserDefaults;

class RateUsTest : public ::testing::Test {
protected:
    void SetUp() override { clearDefaults(); }
    void TearDown() override
    {
        // Drops the source that noteShownAtStart installed, or a held Alt would carry over into
        // the next test.
        HeldModifiers::setSource({});
        clearDefaults();
        if (VXRateUsController::sharedController()->isLoaded())
            VXRateUsController::sharedController()->window()->hide();
    }
    static void clearDefaults()
    {
        // The keys are removed, not zeroed, because a missing rated version and a stored one are
        // told apart by isNull() in a later test.
        for (const QString &key : {VXRateUsController::neverAskKey(), VXRateUsController::timesStartedKey(),
                                   VXRateUsController::ratedVersionKey()})
            UserDefaults::standard().removeObject(key);
    }
    // Runs the start-up check with an active document window to hang the note from.
    bool noteShownAtStart(Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        // The lambda copies held, since it stays installed after this method has returned.
        HeldModifiers::setSource([held] { return held; });
        VXRateUsController *controller = VXRateUsController::sharedController();
        // A note still open from the previous start would make the result true without the check
        // having shown anything.
        if (controller->isLoaded())
            controller->window()->hide();
        controller->buttonPressed(nullptr);
        VXRateUsController::verifyRateUs(QUrl(QStringLiteral("https://store.example.org/quorvanta")));
        return controller->isLoaded() && controller->window()->isVisible();
    }
    qint64 timesStarted() const { return UserDefaults::standard().integerForKey(VXRateUsController::timesStartedKey()); }

    void SetUpWindow()
    {
        document.resize(800, 600);
        document.show();
        QApplication::setActiveWindow(&document);
    }

    QWidget document;
};

TEST_F(RateUsTest, TheNoteComesAtTheFifthCountedStart)
{
    SetUpWindow();
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        EXPECT_FALSE(noteShownAtStart());
        EXPECT_EQ(timesStarted(), start);
    }
    EXPECT_TRUE(noteShownAtStart());
    EXPECT_TRUE(VXRateUsVerified);
    EXPECT_EQ(VXRateUsController::sharedController()->window()->parentWidget(), &document) << "inside the window";
}

TEST_F(RateUsTest, AnAnswerForAnyVersionEndsTheAskingUnlessAltIsHeld)
{
    SetUpWindow();
    // Ten is well past the fifth start, so just the stored answers can hold the note back.
    UserDefaults::standard().setInteger(10, VXRateUsController::timesStartedKey());
    UserDefaults::standard().setObject(QStringLiteral("0.9"), VXRateUsController::ratedVersionKey());
    EXPECT_FALSE(noteShownAtStart());
    UserDefaults::standard().setBool(true, VXRateUsController::neverAskKey());
    EXPECT_FALSE(noteShownAtStart());

    // Both answers are stored at this point; Alt brings the note up regardless and erases the two
    // of them.
    EXPECT_TRUE(noteShownAtStart(Qt::AltModifier));
    EXPECT_FALSE(UserDefaults::standard().boolForKey(VXRateUsController::neverAskKey()));
    EXPECT_TRUE(UserDefaults::standard().stringForKey(VXRateUsController::ratedVersionKey()).isEmpty());
}

TEST_F(RateUsTest, EachButtonStoresItsAnswer)
{
    SetUpWindow();
    const DesktopBrowser browser(DesktopBrowser::Kind::WritesDown);
    VXRateUsController *controller = VXRateUsController::sharedController();
    UserDefaults &defaults = UserDefaults::standard();

    // With four starts stored, the next call is the fifth and shows the note at once.
    UserDefaults::standard().setInteger(4, VXRateUsController::timesStartedKey());
    ASSERT_TRUE(noteShownAtStart());
    QTest::mouseClick(controller->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_EQ(timesStarted(), 0) << "Ask Later counts again from the start";
    for (int start = 1; start <= 4; ++start)
        EXPECT_FALSE(noteShownAtStart());
    ASSERT_TRUE(noteShownAtStart()) << "back after four further starts";

    QTest::mouseClick(controller->approveButton(), Qt::LeftButton);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([&browser] {
        return browser.openedAddresses() == QList<QUrl>{QUrl(QStringLiteral("https://store.example.org/quorvanta"))};
    })) << "Rate does not open the store's page";
    EXPECT_FALSE(defaults.boolForKey(VXRateUsController::neverAskKey()));
    EXPECT_FALSE(defaults.objectForKey(VXRateUsController::ratedVersionKey()).isNull());

    // The rating just stored would keep the note away, so Alt is needed to reach the third button.
    ASSERT_TRUE(noteShownAtStart(Qt::AltModifier));
    QTest::mouseClick(controller->otherButton(), Qt::LeftButton);
    EXPECT_TRUE(defaults.boolForKey(VXRateUsController::neverAskKey()));
    EXPECT_FALSE(noteShownAtStart());
}

TEST_F(RateUsTest, TheNoteNamesTheApplicationAndFitsItsBody)
{
    VXRateUsController controller;
    // The angle brackets test escaping: taken as rich text, <Maker> would be read as a tag and be
    // missing from the plain text below.
    controller.setAppName(QStringLiteral("Picture <Maker>"));
    ASSERT_TRUE(controller.window());
    EXPECT_EQ(controller.titleTF()->text(), QStringLiteral("Spread the word!"));
    EXPECT_EQ(controller.cancelButton()->text(), QStringLiteral("Ask Later"));
    EXPECT_EQ(controller.otherButton()->text(), QStringLiteral("Never Ask"));
    EXPECT_EQ(controller.approveButton()->text(), QStringLiteral("Rate Now"));
    const QString body = controller.textView()->toPlainText();
    EXPECT_TRUE(body.contains(QStringLiteral("working with Picture <Maker>, would"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("our App")));
    EXPECT_GE(controller.window()->width(), 350);

    // A short body keeps the smallest text area; a long one is clipped at 300 points.
    controller.textView()->setRichText(QStringLiteral("Short."));
    controller.adjustWindowSize();
    const int shortHeight = controller.window()->height();
    EXPECT_EQ(controller.window()->width(), 350) << "never narrower than 350 points";
    EXPECT_EQ(controller.textView()->height(), 50);
    controller.textView()->setRichText(QStringLiteral("Line<br/>").repeated(200));
    controller.adjustWindowSize();
    // The text area grows from 50 to its limit of 300, and the window by the same 250, so
    // everything around the text keeps its height.
    EXPECT_EQ(controller.window()->height() - shortHeight, 250);
    EXPECT_EQ(controller.textView()->height(), 300);
}

// Records which button closed a note.
struct ClosingButton : VXNoteControllerDelegate {
    void noteWasClosedByButton(VXNoteController *, QAbstractButton *button) override { pressed = button; }
    QAbstractButton *pressed = nullptr;
};

TEST_F(RateUsTest, ANoteHangsFromItsWindowFollowsItAndTellsItsDelegate)
{
    SetUpWindow();
    VXNoteController note;
    ClosingButton delegate;
    note.setDelegate(&delegate);
    ASSERT_TRUE(note.window());
    note.adjustWindowSize();
    note.attachToWindow(&document, 0.7);
    QWidget *window = note.window();
    EXPECT_EQ(window->parentWidget(), &document);
    // The point 66 from the note's right edge lies at 0.7 of the document's width: 0.7 * 800 =
    // 560, so a note 350 wide would start at 560 - 284 = 276.
    EXPECT_EQ(window->x(), 560 - (window->width() - 66));
    EXPECT_EQ(window->y(), 0) << "held inside the window's top edge";
    note.attachToWindow(&document, 0.2);
    EXPECT_DOUBLE_EQ(note.locationFix(), 0.7) << "an attached note stays where it is";

    // Resizing alone moves the note, without a second attach: 0.7 * 1000 = 700.
    document.resize(1000, 600);
    EXPECT_EQ(window->x(), 700 - (window->width() - 66));

    QTest::mouseClick(note.approveButton(), Qt::LeftButton);
    EXPECT_EQ(delegate.pressed, note.approveButton());
    EXPECT_FALSE(window->isVisible());
    // Qt deletes child widgets with their parent, so a closed note that kept its parent would lose
    // its window along with the document.
    EXPECT_EQ(window->parentWidget(), nullptr);
}

}  // namespace
