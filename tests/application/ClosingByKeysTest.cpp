// Every window, panel, popover and drawer of the program opened as a person opens it, by its menu
// item or key, and put away again by Escape pressed where the keyboard is, and by the other keys
// and controls that close them; the keyboard walks each by Tab and Shift+Tab.

#include "ActiveWoodTableFixture.h"
#include "MenuChoice.h"
#include "NextModalDialog.h"
#include "TabWalk.h"

#include "application/export/LMExportController.h"
#include "application/windows/LMDocumentController.h"

#include "library/help/VXAboutBoxController.h"
#include "library/help/VXInformationCatalog.h"
#include "library/help/VXTutorialController.h"
#include "library/panels/VXImageCatalog.h"
#include "library/panels/VXTextPanel.h"
#include "library/panels/VXWindowDrawer.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/DocumentPresenter.h"
#include "support/VisibleClick.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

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
    EXPECT_EQ(message, QStringLiteral("Cannot save document"));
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

// From the drawer just opened Tab goes through its controls in reading order, and Shift+Tab
// comes back through them.
TEST_F(ExportDrawerClosingTest, TabAndShiftTabWalkTheDrawerInReadingOrder)
{
    pressExportKey(window);
    ASSERT_TRUE(waitOpen());
    const QStringList forward = walkByTab(4);
    EXPECT_EQ(forward, (QStringList{QStringLiteral("closeButton"), QStringLiteral("diskWidth"),
                                    QStringLiteral("diskHeight"), QStringLiteral("diskButton")}))
        << forward.join(QLatin1Char(' ')).toStdString();
    const QStringList backward = walkByTab(3, Qt::ShiftModifier);
    EXPECT_EQ(backward, (QStringList{QStringLiteral("diskHeight"), QStringLiteral("diskWidth"), QStringLiteral("closeButton")}))
        << backward.join(QLatin1Char(' ')).toStdString();
    // On from the drawer's last control, the round passes over what the drawer covers (each
    // control Tab reaches must be one a person can click) and comes back to the drawer.
    walkByTab(3);
    const QStringList round = walkByTab(40);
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
