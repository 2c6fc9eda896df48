// Every window, panel, popover and drawer of the program opened as a person opens it, by its menu
// item or key, and put away again by Escape pressed where the keyboard is, and by the other keys
// and controls that close them; the keyboard walks each by Tab and Shift+Tab.

#include "ActiveWoodTableFixture.h"
#include "DrawnLetter.h"
#include "MenuChoice.h"
#include "NextModalDialog.h"
#include "PanelAnswers.h"
#include "TabWalk.h"

#include "application/export/LMExportController.h"
#include "application/windows/LMDocumentController.h"

#include "Tessarine/guidance/VXFeedbackController.h"

#include "library/help/VXAboutBoxController.h"
#include "library/help/VXInformationCatalog.h"
#include "library/controls/VXButton.h"
#include "library/effects/VXEffectPicker.h"
#include "library/help/VXTutorialController.h"
#include "library/panels/VXImageCatalog.h"
#include "library/panels/VXTextPanel.h"
#include "library/panels/VXWindowDrawer.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ColourPanel.h"
#include "platform/appkit/DocumentPresenter.h"
#include "platform/controls/ColorWell.h"
#include "platform/foundation/UserDefaults.h"
#include "support/VisibleClick.h"

#include <QColorDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace applicationtest;

namespace {

class ClosingByKeysTest : public ActiveWoodTableFixture {
protected:
    // Escape pressed where the keyboard is: the focused control, else the active window.
    static void pressEscape()
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_TRUE(target);
        QTest::keyClick(target, Qt::Key_Escape);
    }
    static QWidget *topLevelNamed(const QString &name)
    {
        for (QWidget *each : QApplication::topLevelWidgets())
            if (each->objectName() == name)
                return each;
        return nullptr;
    }
    void choose(const char *menu, const char *item)
    {
        chooseFromMenu(window, QLatin1String(menu), menuItem(QLatin1String(item)));
    }

    struct Opened {
        const char *what;
        std::function<void()> open;
        std::function<bool()> isOpen;
    };
    // Opens it, checks that it is open and that Escape closes it.
    void openAndEscape(const Opened &each)
    {
        SCOPED_TRACE(each.what);
        each.open();
        ASSERT_TRUE(testsupport::spinEventLoopUntil(each.isOpen)) << each.what << " did not open";
        settleEvents(2);
        pressEscape();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&each] { return !each.isOpen(); }))
            << "Escape leaves " << each.what << " open";
        makeDocumentWindowActive();
    }
    static bool shownAndActive(QWidget *shown) { return shown && shown->isVisible() && shown->isActiveWindow(); }
};

// The export drawer, put away by its key and menu item, which open and close it in turn, by
// Escape and by its Close button.
class ExportDrawerClosingTest : public ClosingByKeysTest {
protected:
    // The drawer rests on Save to Disk: the sharing row does not open by itself.
    void SetUp() override
    {
        platform::foundation::UserDefaults::standard().setBool(false, LMExportController::autoOpenSharingKey);
        ClosingByKeysTest::SetUp();
    }
    void TearDown() override
    {
        ClosingByKeysTest::TearDown();
        platform::foundation::UserDefaults::standard().removeObject(LMExportController::autoOpenSharingKey);
    }
    VXWindowDrawer *drawer() const { return theme->exportController()->windowDrawer(); }
    // Open: slid out to the panel's width. Closed: the slide has run and the window is gone.
    bool waitOpen() const
    {
        return testsupport::spinEventLoopUntil([this] {
            return drawer()->isOpen() && drawer()->drawerWindow()->isVisible()
                   && drawer()->drawerWindow()->width() == theme->exportController()->view()->width();
        });
    }
    bool waitClosed() const
    {
        return testsupport::spinEventLoopUntil(
            [this] { return !drawer()->isOpen() && !drawer()->isClosing() && !drawer()->drawerWindow()->isVisible(); });
    }
    void pressExportKey(QWidget *focused) { QTest::keyClick(focused, Qt::Key_E, Qt::ControlModifier); }
};

// The Postcard, whose greeting is a text holder, in its window made the active one.
class TextPopoverKeysTest : public TemplateWindowFixture {
protected:
    void SetUp() override
    {
        TemplateWindowFixture::SetUp();
        openTemplate(QStringLiteral("Postcard"));
        if (HasFatalFailure())
            return;
        for (const auto &each : theme->holders())
            if (auto *text = dynamic_cast<LMTextholderView *>(each.get()); text && !greeting)
                greeting = text;
        ASSERT_TRUE(greeting);
        makeDocumentWindowActive();
    }
    void TearDown() override
    {
        platform::appkit::ColourPanel::shared().hide();
        TemplateWindowFixture::TearDown();
    }
    // A click on the greeting's letters, as a person takes a text to edit it: its popover opens
    // below it.
    void openPopover()
    {
        const std::optional<QPoint> onLetters = drawnLetterNearestTheMiddle(greeting);
        ASSERT_TRUE(onLetters) << "the greeting draws no letters";
        // Not taken for the second click of a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        ASSERT_TRUE(clickVisible(theme->canvasView(), *onLetters));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return popover.isVisible() && popover.delegate() == greeting; }));
        settleEvents(2);
    }
    // The font list unfolded or folded by a click on the button in the popover's corner, its
    // alignment buttons faded in when it unfolds.
    void showFontList(bool shown)
    {
        if (popover.showsFontList() != shown) {
            ASSERT_TRUE(clickVisible(popover.openButton()));
        }
        VXButton *right = popover.alignmentButton(VXTextPanelDelegate::rightAlignment);
        auto *alignments = qobject_cast<platform::appkit::View *>(right->parentWidget());
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this, shown, right, alignments] {
            return popover.showsFontList() == shown && (!shown || (isClickable(right) && alignments->alphaValue() == 1.0));
        }));
        settleEvents(2);
    }
    // Escape where the keyboard is, as often as it takes: the font list folds away, then the
    // popover closes.
    void putPopoverAwayByEscape()
    {
        for (int press = 0; press < 2 && popover.isVisible(); ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            settleEvents(2);
        }
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !popover.isVisible(); }));
    }

    VXTextPanel &popover = VXTextPanel::sharedTextPanel();
    LMTextholderView *greeting = nullptr;
};

// A save that cannot write where the person chose: the message about it is the real one.
class UnwritableSaving : public platform::appkit::DocumentPresenter {
public:
    QString target;
    std::optional<QString> runSavePanel(const SavePanelRequest &) override { return target; }
};

}  // namespace

TEST_F(ClosingByKeysTest, EveryWindowOfTheMenusClosesByEscape)
{
    VXTutorialController *tutorial = controller->tutorialController();
    const Opened windows[] = {
        {"the tips window", [this] { choose("menuHelp", "actionShowHelp"); },
         [] { return shownAndActive(VXInformationCatalog::sharedInformationCatalog().window()); }},
        {"the tutorial", [this] { choose("menuHelp", "actionShowTutorial"); },
         [tutorial] { return shownAndActive(tutorial->window()); }},
        {"the feedback window", [this] { choose("menuHelp", "actionSendFeedback"); },
         [this] { return shownAndActive(controller->feedbackController()->formWindow()); }},
        {"the about box", [this] { choose("menuHelp", "actionAbout"); },
         [] { return shownAndActive(VXAboutBoxController::sharedAboutBox()->window()); }},
        {"preferences by its menu item", [this] { choose("menuEdit", "actionPreferences"); },
         [] { return shownAndActive(topLevelNamed(QStringLiteral("preferencesWindow"))); }},
        {"preferences by its key", [this] { QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier); },
         [] { return shownAndActive(topLevelNamed(QStringLiteral("preferencesWindow"))); }},
    };
    for (const Opened &each : windows)
        openAndEscape(each);
}

TEST_F(ClosingByKeysTest, EveryDrawerAndPopoverOfTheDocumentWindowClosesByEscape)
{
    VXWindowDrawer *exportDrawer = theme->exportController()->windowDrawer();
    const Opened panels[] = {
        {"the export drawer", [this] { QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier); },
         [exportDrawer] { return exportDrawer->isOpen() && exportDrawer->drawerWindow()->isVisible(); }},
        {"the picture catalogue",
         [this] {
             clickOnCanvas(negative);
             choose("menuInsert", "actionImageCatalog");
         },
         [] {
             VXWindowDrawer *drawer = VXImageCatalog::sharedImageCatalog().windowDrawer();
             return drawer && drawer->isOpen() && drawer->drawerWindow()->isVisible();
         }},
    };
    for (const Opened &each : panels)
        openAndEscape(each);
}

TEST_F(ClosingByKeysTest, EscapeFoldsTheFontListAwayThenClosesTheTextPopover)
{
    VXTextPanel &popover = VXTextPanel::sharedTextPanel();
    choose("menuInsert", "actionAddText");
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&popover] { return popover.isVisible(); }));
    makeDocumentWindowActive();
    if (!popover.showsFontList()) {
        ASSERT_TRUE(clickVisible(popover.openButton()));
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&popover] { return popover.showsFontList(); }));
    pressEscape();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&popover] { return !popover.showsFontList(); }))
        << "Escape leaves the font list open";
    EXPECT_TRUE(popover.isVisible()) << "the first Escape closes only the font list";
    pressEscape();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&popover] { return !popover.isVisible(); }))
        << "Escape leaves the text popover open";
}

TEST_F(ClosingByKeysTest, TheCrossInItsCornerClosesTheTextPopoverWithOrWithoutItsFontList)
{
    VXTextPanel &popover = VXTextPanel::sharedTextPanel();
    auto *addText = window->findChild<QWidget *>(QStringLiteral("addTextButton"));
    ASSERT_TRUE(addText);
    for (const bool fontList : {false, true}) {
        SCOPED_TRACE(fontList ? "font list open" : "font list closed");
        // Text from the tool bar: a new text holder, its popover below it.
        ASSERT_TRUE(testsupport::spinEventLoopUntil([addText] { return bool(isClickable(addText)); }))
            << isClickable(addText);
        ASSERT_TRUE(clickVisible(addText));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&popover] { return popover.isVisible() && !popover.isHidden(); }));
        if (popover.showsFontList() != fontList) {
            ASSERT_TRUE(clickVisible(popover.openButton()));
        }
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&popover, fontList] { return popover.showsFontList() == fontList; }));
        settleEvents(2);
        ASSERT_TRUE(clickVisible(popover.closeButton()));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&popover] { return !popover.isVisible(); }))
            << "the close button leaves the text popover open";
        EXPECT_TRUE(window->isVisible());
        makeDocumentWindowActive();
    }
}

TEST_F(ClosingByKeysTest, ThePreferencesKeyTogglesThePreferencesAndCtrlWClosesThem)
{
    const auto preferencesShown = [] { return shownAndActive(topLevelNamed(QStringLiteral("preferencesWindow"))); };
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil(preferencesShown));
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return !preferencesShown(); })) << "Ctrl+, again closes them";

    makeDocumentWindowActive();
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil(preferencesShown));
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return !preferencesShown(); })) << "Ctrl+W closes them";
    EXPECT_TRUE(window->isVisible()) << "and only them";
}

TEST_F(ClosingByKeysTest, TheMessageThatADocumentCannotBeSavedClosesByEscape)
{
    // A folder that is a file: nothing can be written below it.
    const QString notAFolder = folder.filePath(QStringLiteral("not-a-folder"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    UnwritableSaving saving;
    saving.target = notAFolder + QStringLiteral("/Wood Table.Quorvanta");
    platform::appkit::DocumentPresenter::setCurrent(&saving);

    QString message;
    bool leftOpen = false;
    NextModalDialog<platform::appkit::Alert> escaped([&](platform::appkit::Alert *alert) {
        message = alert->messageText();
        QTest::keyClick(alert, Qt::Key_Escape);
        // Put away all the same, so that a failing test does not wait for ever.
        leftOpen = alert->isVisible();
        if (leftOpen)
            alert->done(0);
    });
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&escaped] { return escaped.shown(); }));
    settleEvents(2);
    platform::appkit::DocumentPresenter::setCurrent(&presenter);
    EXPECT_EQ(message, QStringLiteral("The document “Untitled” could not be saved."));
    EXPECT_FALSE(leftOpen) << "Escape leaves the message open";
}

TEST_F(ExportDrawerClosingTest, TheExportKeyAndMenuItemOpenAndCloseTheDrawerInTurn)
{
    pressExportKey(window);
    ASSERT_TRUE(waitOpen()) << "Ctrl+E opens the drawer";
    pressExportKey(QApplication::focusWidget());
    ASSERT_TRUE(waitClosed()) << "Ctrl+E again closes it";

    QAction *exportItem = menuItem(QStringLiteral("actionExport"));
    chooseFromMenu(window, QStringLiteral("menuFile"), exportItem);
    ASSERT_TRUE(waitOpen()) << "File > Export... opens the drawer";
    chooseFromMenu(window, QStringLiteral("menuFile"), exportItem);
    ASSERT_TRUE(waitClosed()) << "File > Export... again closes it";
}

TEST_F(ExportDrawerClosingTest, EscapeClosesTheDrawerAlsoFromItsSizeField)
{
    pressExportKey(window);
    ASSERT_TRUE(waitOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitClosed()) << "Escape closes the drawer just opened";

    pressExportKey(window);
    ASSERT_TRUE(waitOpen());
    auto *width = theme->exportController()->view()->findChild<QLineEdit *>(QStringLiteral("diskWidth"));
    ASSERT_TRUE(clickVisible(width));
    ASSERT_EQ(QApplication::focusWidget(), width);
    QTest::keyClick(width, Qt::Key_Escape);
    ASSERT_TRUE(waitClosed()) << "Escape in the width field closes the drawer";
}

// A click on an empty part of the tool bar gives the keyboard back to the document window and
// leaves the drawer open; Escape pressed there, which no control of the window uses, closes it.
TEST_F(ExportDrawerClosingTest, EscapeInTheDocumentWindowOutsideTheDrawerClosesIt)
{
    pressExportKey(window);
    ASSERT_TRUE(waitOpen());
    auto *toolbar = window->findChild<QWidget *>(QStringLiteral("toolbar"));
    ASSERT_TRUE(toolbar);
    // In the tool bar's left margin, before any of its buttons.
    ASSERT_TRUE(clickVisible(toolbar, QPoint(4, toolbar->height() / 2)));
    settleEvents(2);
    ASSERT_TRUE(drawer()->isOpen()) << "the click closed the drawer";
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && focused->window() == window && !drawer()->drawerWindow()->isAncestorOf(focused))
        << "the keyboard stays in the drawer, at " << describedWidget(focused).toStdString();
    // The key is handled as it is pressed: the drawer starts closing at once.
    pressEscape();
    ASSERT_FALSE(drawer()->isOpen()) << "Escape in the document window leaves the drawer open";
    EXPECT_TRUE(waitClosed());
}

TEST_F(ExportDrawerClosingTest, TheCloseButtonClosesTheDrawer)
{
    pressExportKey(window);
    ASSERT_TRUE(waitOpen());
    auto *close = theme->exportController()->view()->findChild<QPushButton *>(QStringLiteral("closeButton"));
    ASSERT_TRUE(clickVisible(close));
    ASSERT_TRUE(waitClosed());
    // Closed, it opens again by its key.
    pressExportKey(window);
    ASSERT_TRUE(waitOpen());
}

TEST_F(ExportDrawerClosingTest, TheExportKeyWorksWhileATextFieldHasTheKeyboard)
{
    QWidget *placement = openPlacement(negative);
    ASSERT_TRUE(placement);
    auto *turn = placement->findChild<QWidget *>(QStringLiteral("rotationXTF"));
    ASSERT_TRUE(clickVisible(turn));
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && (focused == turn || turn->isAncestorOf(focused)));
    pressExportKey(focused);
    ASSERT_TRUE(waitOpen()) << "Ctrl+E in the Turn field opens the drawer";
}

// The drawer opens with the keyboard on its first control, Close; Tab goes on through its
// controls in reading order (the open row's header, its fields, Save…), Shift+Tab comes back
// through them, and the round stays in the drawer.
TEST_F(ExportDrawerClosingTest, TabAndShiftTabWalkTheDrawerInReadingOrder)
{
    pressExportKey(window);
    ASSERT_TRUE(waitOpen());
    EXPECT_EQ(focusedControlName(), QStringLiteral("closeButton"));
    const QStringList forward = walkByTab(4);
    EXPECT_EQ(forward, (QStringList{QStringLiteral("header"), QStringLiteral("diskWidth"),
                                    QStringLiteral("diskHeight"), QStringLiteral("diskButton")}))
        << forward.join(QLatin1Char(' ')).toStdString();
    const QStringList backward = walkByTab(3, Qt::ShiftModifier);
    EXPECT_EQ(backward, (QStringList{QStringLiteral("diskHeight"), QStringLiteral("diskWidth"), QStringLiteral("header")}))
        << backward.join(QLatin1Char(' ')).toStdString();
    walkByTab(3);
    const QStringList round = walkByTab(40);
    QWidget *drawerPanel = theme->exportController()->view();
    EXPECT_TRUE(drawerPanel->isAncestorOf(QApplication::focusWidget())) << "the round left the drawer";
    EXPECT_TRUE(round.contains(QStringLiteral("closeButton"))) << round.join(QLatin1Char(' ')).toStdString();
}

// Every control of the preferences in reading order, round and back; the sharpening table passes
// Tab on instead of keeping it for its cells.
TEST_F(ClosingByKeysTest, TabAndShiftTabWalkThePreferencesInReadingOrder)
{
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([] { return shownAndActive(topLevelNamed(QStringLiteral("preferencesWindow"))); }));
    settleEvents(2);
    const QStringList round{QStringLiteral("autoOpenSharingBox"),  QStringLiteral("accumulatorBugFixBox"),
                            QStringLiteral("sharpenTable"),        QStringLiteral("resetSharpenButton"),
                            QStringLiteral("resetDontShowButton"), QStringLiteral("autoTransparencyBox")};
    ASSERT_EQ(focusedControlName(), round.last());
    const QStringList forward = walkByTab(2 * round.size());
    EXPECT_EQ(forward, round + round) << forward.join(QLatin1Char(' ')).toStdString();
    const QStringList backward = walkByTab(round.size(), Qt::ShiftModifier);
    EXPECT_EQ(backward, reversedRound(round)) << backward.join(QLatin1Char(' ')).toStdString();
}

// A text holder taken by a click opens its popover with the keyboard in its text; Tab and
// Shift+Tab go round the popover's controls in reading order, with the font list folded and
// unfolded, and never out to the window behind, and Tab in the text moves on rather than typing.
// Put away by Escape, the popover gives the keyboard back to the holder.
TEST_F(TextPopoverKeysTest, TabAndShiftTabWalkTheTextPopoverInReadingOrder)
{
    struct Case {
        const char *what;
        bool fontList;
        QStringList order;
    };
    const QString text = QStringLiteral("inputField");
    const QStringList firstLine{text, QStringLiteral("colorWell"), QStringLiteral("openButton"), QStringLiteral("closeButton")};
    const Case cases[] = {
        {"font list folded", false, firstLine},
        {"font list unfolded", true,
         firstLine + QStringList{QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"), QStringLiteral("fontTable")}},
    };
    // The controls in reading order, from the one after the control with the keyboard round to it.
    const auto roundEndingAtTheKeyboard = [](const QStringList &order) {
        const qsizetype at = order.indexOf(focusedControlName());
        EXPECT_GE(at, 0) << "the keyboard is out of the popover, at " << focusedControlName().toStdString();
        return order.mid(at + 1) + order.first(at + 1);
    };
    const QString greetingText = greeting->textPanelString();
    openPopover();
    ASSERT_EQ(focusedControlName().toStdString(), text.toStdString()) << "the popover opens with the keyboard elsewhere";
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        // The button that unfolds the list keeps the keyboard after its click.
        showFontList(each.fontList);
        const QStringList round = roundEndingAtTheKeyboard(each.order);
        const QStringList forward = walkByTab(int(2 * round.size()));
        EXPECT_EQ(forward, round + round) << forward.join(QLatin1Char(' ')).toStdString();
        const QStringList backward = walkByTab(int(round.size()), Qt::ShiftModifier);
        EXPECT_EQ(backward, reversedRound(round)) << backward.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(popover.isVisible());
        EXPECT_EQ(greeting->textPanelString(), greetingText) << "Tab typed into the text";
    }
    // Escape from a control of the font list folds the list away and leaves the keyboard in the
    // popover; the next closes the popover and gives the keyboard back to the holder.
    ASSERT_TRUE(tabInto(popover.alignmentButton(VXTextPanelDelegate::rightAlignment)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !popover.showsFontList(); }));
    EXPECT_EQ(focusedControlName().toStdString(), text.toStdString());
    putPopoverAwayByEscape();
    EXPECT_EQ(QApplication::focusWidget(), greeting) << "the keyboard went to " << focusedControlName().toStdString();
}

// Space presses the popover's control that Tab has come to: the colour well brings out the colour
// panel, the corner's button (ringed while it has the keyboard) unfolds the font list, an
// alignment button aligns the text and the cross closes the popover.
TEST_F(TextPopoverKeysTest, SpacePressesThePopoversControlTabHasComeTo)
{
    openPopover();
    showFontList(false);
    platform::controls::ColorWell *well = popover.colorWell();
    ASSERT_TRUE(tabInto(well));
    QTest::keyClick(well, Qt::Key_Space);
    EXPECT_TRUE(well->isActive());
    QColorDialog &colours = platform::appkit::ColourPanel::shared();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&colours] { return colours.isVisible(); }));
    // Put away by Escape in it, the colour panel leaves the popover as it was.
    QWidget *inColours = colours.isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : &colours;
    QTest::keyClick(inColours, Qt::Key_Escape);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&colours] { return !colours.isVisible(); }));
    // As the window system gives the document window back its keyboard.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    settleEvents(2);
    ASSERT_TRUE(popover.isVisible());
    ASSERT_EQ(QApplication::focusWidget(), well) << "the keyboard went to " << describedWidget(QApplication::focusWidget()).toStdString();

    // The button that has the keyboard shows it.
    VXButton *unfold = popover.openButton();
    const QImage withoutKeyboard = unfold->grab().toImage();
    ASSERT_TRUE(tabInto(unfold));
    EXPECT_NE(unfold->grab().toImage(), withoutKeyboard) << "the button with the keyboard looks as without it";
    QTest::keyClick(unfold, Qt::Key_Space);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([this] { return popover.showsFontList(); }));
    showFontList(true);
    VXButton *right = popover.alignmentButton(VXTextPanelDelegate::rightAlignment);
    ASSERT_TRUE(tabInto(right));
    QTest::keyClick(right, Qt::Key_Space);
    EXPECT_EQ(greeting->textPanelAlignment(), VXTextPanelDelegate::rightAlignment);

    ASSERT_TRUE(tabInto(popover.closeButton()));
    QTest::keyClick(popover.closeButton(), Qt::Key_Space);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([this] { return !popover.isVisible(); }));
}

// The colour panel takes the keyboard as it opens, from the popover's colour well and from
// Text › Pick Text Color, without a click on it: Escape typed at once puts the panel away, not
// the popover behind it, and the keyboard goes back to the control it came from.
TEST_F(TextPopoverKeysTest, TheColourPanelTakesTheKeyboardAndGivesItBack)
{
    openPopover();
    showFontList(false);
    platform::controls::ColorWell *well = popover.colorWell();
    auto *textMenu = window->menuBar()->findChild<QMenu *>(QStringLiteral("textMenu"));
    ASSERT_TRUE(well && textMenu);
    QColorDialog &colours = platform::appkit::ColourPanel::shared();
    struct Case {
        const char *what;
        std::function<void()> open;
        // The control the keyboard comes from: the one that has it, unless the opening click
        // gives it to another first.
        QWidget *clicked;
    };
    const Case cases[] = {
        {"a click on the colour well", [well] { ASSERT_TRUE(clickVisible(well)); }, well},
        {"Text › Pick Text Color",
         [this, textMenu] { chooseFromMenu(window, QStringLiteral("textMenu"), itemTitled(textMenu, QStringLiteral("Pick Text Color"))); },
         nullptr},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        ASSERT_TRUE(popover.isVisible());
        QWidget *cameFrom = each.clicked ? each.clicked : QApplication::focusWidget();
        ASSERT_TRUE(cameFrom && popover.view()->isAncestorOf(cameFrom));
        each.open();
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&colours] { return colours.isVisible(); }));
        EXPECT_TRUE(testsupport::spinEventLoopUntil([&colours] { return colours.isActiveWindow(); }))
            << "the colour panel opens without the keyboard, which stays in " << describedWidget(QApplication::activeWindow()).toStdString();
        settleEvents(2);
        QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_TRUE(keyboard);
        QTest::keyClick(keyboard, Qt::Key_Escape);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&colours] { return !colours.isVisible(); })) << "Escape leaves the colour panel open";
        settleEvents(2);
        EXPECT_TRUE(popover.isVisible()) << "Escape reached the popover behind the colour panel";
        EXPECT_TRUE(testsupport::spinEventLoopUntil(
            [cameFrom] { return cameFrom->window()->isActiveWindow() && QApplication::focusWidget() == cameFrom; }))
            << "the keyboard went to " << describedWidget(QApplication::focusWidget()).toStdString();
    }
}

// The font list shows by a ring where its view shows it when Tab brings the keyboard to it.
TEST_F(TextPopoverKeysTest, TheFontListWithTheKeyboardShowsIt)
{
    openPopover();
    showFontList(true);
    QWidget *fonts = popover.fontTable();
    auto *shown = popover.view()->findChild<QWidget *>(QStringLiteral("fontScrollView"));
    ASSERT_TRUE(fonts && shown);
    QWidget *panel = shown->window();
    const auto drawn = [panel, shown] { return panel->grab(QRect(shown->mapTo(panel, QPoint()), shown->size())).toImage(); };
    ASSERT_NE(QApplication::focusWidget(), fonts);
    const QImage withoutKeyboard = drawn();
    ASSERT_TRUE(tabInto(fonts));
    settleEvents(2);
    EXPECT_NE(drawn(), withoutKeyboard) << "the font list looks the same with the keyboard and without";
}

// Add Effect's picker walked by Tab and Shift+Tab as a person walks a menu: every effect in the
// menu's order, each in sight as it is reached, round and back; Escape then puts the picker away
// with nothing added.
TEST_F(ClosingByKeysTest, TabAndShiftTabWalkTheEffectPickerAndEscapeClosesIt)
{
    LMHolderSettingsPanel &panel = openRow(soft);
    platform::controls::Button *add = panel.addEffectButton();
    ASSERT_TRUE(add);
    ASSERT_TRUE(wheelIntoSight(add, add->rect().center()));
    const QStringList names = VXEffectPicker::sharedEffectPicker().effectDisplayNames();
    ASSERT_GT(names.size(), 2);
    const size_t effects = soft->effectsChain().size();

    QStringList forward;
    QStringList backward;
    bool shown = false;
    bool leftOpen = false;
    // The picker is a menu that runs until it closes: it is walked while it runs.
    QTimer::singleShot(0, [&] {
        QMenu *picker = nullptr;
        shown = testsupport::spinEventLoopUntil([&picker] {
            picker = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return picker != nullptr;
        });
        if (!shown)
            return;
        settleEvents(2);
        const auto walk = [picker](qsizetype presses, Qt::Key key, QStringList &reached) {
            for (qsizetype press = 0; press < presses; ++press) {
                QTest::keyClick(picker, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QAction *item = picker->activeAction();
                reached.append(item ? item->text().replace(QStringLiteral("&&"), QStringLiteral("&")) : QString());
                EXPECT_TRUE(item && isClickable(picker, picker->actionGeometry(item).center()))
                    << "Tab reached " << reached.last().toStdString();
            }
        };
        walk(names.size() + 1, Qt::Key_Tab, forward);
        walk(names.size(), Qt::Key_Backtab, backward);
        QTest::keyClick(picker, Qt::Key_Escape);
        // Put away all the same, so that a failing test does not wait for ever.
        leftOpen = picker->isVisible();
        if (leftOpen)
            picker->close();
    });
    ASSERT_TRUE(clickVisible(add));
    ASSERT_TRUE(shown) << "Add Effect shows no picker";
    EXPECT_EQ(forward, names + QStringList{names.first()}) << forward.join(QLatin1Char(' ')).toStdString();
    const QStringList reversed(names.rbegin(), names.rend());
    EXPECT_EQ(backward, reversed) << backward.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(leftOpen) << "Escape leaves the picker open";
    settleEvents(3);
    EXPECT_EQ(soft->effectsChain().size(), effects) << "the picker put away adds an effect";
}

// From the picture catalogue opened by its menu item, Tab goes round its category buttons, its
// grid, its size buttons and Close in reading order, twice, without leaving for the window behind,
// and Shift+Tab comes back; Space presses the category Tab has come to, and Escape closes it.
TEST_F(ClosingByKeysTest, TabAndShiftTabWalkThePictureCatalogueInReadingOrder)
{
    VXImageCatalog &catalogue = VXImageCatalog::sharedImageCatalog();
    clickOnCanvas(negative);
    chooseFromMenu(window, QStringLiteral("menuInsert"), menuItem(QStringLiteral("actionImageCatalog")), 2);
    const auto isOpen = [&catalogue] {
        VXWindowDrawer *drawer = catalogue.windowDrawer();
        return drawer && drawer->isOpen() && drawer->drawerWindow()->isVisible();
    };
    // Slid out to its whole width: until then its left part, the category buttons, is out of sight.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&catalogue, &isOpen] {
        VXWindowDrawer *drawer = catalogue.windowDrawer();
        return isOpen() && drawer->contentView() && drawer->drawerWindow()->width() == drawer->contentView()->width();
    }));
    settleEvents(2);
    const QStringList order{QStringLiteral("BackgroundsCategory"), QStringLiteral("ObjectsCategory"),
                            QStringLiteral("scrollView"),          QStringLiteral("oneRow"),
                            QStringLiteral("twoRows"),             QStringLiteral("threeRows"),
                            QStringLiteral("closeButton")};
    const QStringList forward = walkByTab(int(2 * order.size()));
    // Wherever the keyboard starts in the catalogue, the round from there.
    const qsizetype first = order.indexOf(forward.value(0));
    ASSERT_GE(first, 0) << forward.join(QLatin1Char(' ')).toStdString();
    const QStringList round = order.mid(first) + order.first(first);
    EXPECT_EQ(forward, round + round) << forward.join(QLatin1Char(' ')).toStdString();
    const QStringList backward = walkByTab(int(order.size()), Qt::ShiftModifier);
    EXPECT_EQ(backward, reversedRound(round)) << backward.join(QLatin1Char(' ')).toStdString();

    // The shared catalogue may show either category still: Space presses the other one.
    const int other = catalogue.activeCategory() == 1 ? 0 : 1;
    const QString otherButton = order.at(other);
    for (qsizetype press = 0; press < order.size() && focusedControlName() != otherButton; ++press)
        walkByTab(1);
    ASSERT_EQ(focusedControlName(), otherButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(catalogue.activeCategory(), other) << "Space leaves the catalogue on " << catalogue.activeCategory();

    pressEscape();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&isOpen] { return !isOpen(); })) << "Escape leaves the catalogue open";
}
