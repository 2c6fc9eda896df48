// Every window the program opens, each opened by keys as a person opens it, comes to the front
// with the keyboard, answers its keys (Escape or Ctrl+W puts it away, or Tab moves on in it) and
// lies whole on its screen: the chooser, the document window, the preferences over their
// document, the tips, the export drawer, the print panel, the about, feedback and tutorial windows
// and the colour panel. Under X: with a window manager, whose frames and title bars must fit too,
// at one pixel per point, and on the bare server at twice that on a 1920 x 1200 screen (960 x 600
// points).

#include "ChooserDoubleClick.h"
#include "WindowsByKeysFixture.h"

#include "application/export/LMExportController.h"

#include "Tessarine/guidance/VXFeedbackController.h"

#include "library/help/VXAboutBoxController.h"
#include "library/help/VXInformationCatalog.h"
#include "library/help/VXTutorialController.h"
#include "library/panels/VXTextPanel.h"
#include "library/panels/VXWindowDrawer.h"
#include "platform/controls/ColorWell.h"
#include "platform/appkit/WindowPlacement.h"

#include <QColorDialog>

#include <functional>

using namespace applicationtest;

namespace {

class WindowsOnTheScreenTest : public WindowsByKeysFixture {
protected:
    // A window as the walk comes to it: how it is opened by keys, the window that shows then, and
    // the key that puts it away.
    struct Walked {
        const char *what;
        std::function<void()> open;
        std::function<QWidget *()> shown;
        Qt::Key closing;
        Qt::KeyboardModifiers closingModifiers;
    };
    // Opens it, checks that it has the keyboard and lies on the screen, and puts it away by its
    // key; a window manager gives the keyboard back to the document window.
    void walk(const Walked &each)
    {
        SCOPED_TRACE(each.what);
        makeDocumentWindowActive();
        each.open();
        QPointer<QWidget> shown;
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] {
            shown = each.shown();
            return shown && shown->isVisible();
        })) << each.what << " did not open";
        EXPECT_TRUE(takesTheKeyboard(shown));
        EXPECT_TRUE(liesWholeOnItsScreen(shown));
        putAwayByKey(shown, each.closing, each.closingModifiers);
        // A window manager hands the keyboard on as a window closes; the bare server leaves it.
        if (qEnvironmentVariableIsSet("QUORVANTA_WINDOW_MANAGER")) {
            EXPECT_TRUE(testsupport::spinEventLoopUntil([this] { return window->isActiveWindow(); }))
                << "the keyboard did not come back to the document window but went to "
                << describedWidget(QApplication::activeWindow()).toStdString();
        }
    }
};

}  // namespace

TEST_F(WindowsOnTheScreenTest, EveryWindowOpenedByKeysHasTheKeyboardAnswersItAndLiesWholeOnTheScreen)
{
    // The chooser at launch: Tab leaves its grid, Shift+Tab comes back, Return opens the template
    // the arrow chose.
    // As the program places its windows.
    platform::appkit::WindowPlacement placement;
    controller->finishLaunching({});
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr; })) << "no chooser at launch";
    QWidget *chooser = chooserWindow();
    EXPECT_TRUE(takesTheKeyboard(chooser)) << "the chooser";
    EXPECT_TRUE(liesWholeOnItsScreen(chooser)) << "the chooser";
    settleEvents(3);
    QWidget *grid = QApplication::focusWidget();
    ASSERT_TRUE(grid && chooser->isAncestorOf(grid));
    press(Qt::Key_Right);
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), grid) << "Tab does not move on in the chooser";
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid) << "Shift+Tab does not come back in the chooser";
    press(Qt::Key_Return);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument() != nullptr; })) << "Return opens nothing";

    // The document window.
    document = onlyDocument();
    window = qobject_cast<QMainWindow *>(document->window());
    ASSERT_TRUE(window);
    theme = document->theme();
    EXPECT_TRUE(takesTheKeyboard(window)) << "the document window";
    EXPECT_TRUE(liesWholeOnItsScreen(window)) << "the document window";
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return theme->canvasView() != nullptr; }));
    settleEvents(3);

    // The preferences open over their document the first time, before they have a place of their own.
    makeDocumentWindowActive();
    press(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([] { return topLevelNamed(QStringLiteral("preferencesWindow")) != nullptr; }));
    QWidget *preferences = topLevelNamed(QStringLiteral("preferencesWindow"));
    ASSERT_TRUE(liesWholeOnItsScreen(preferences));
    EXPECT_TRUE(window->frameGeometry().contains(preferences->frameGeometry().center()))
        << "the preferences do not open over their document: " << preferences->frameGeometry().center().x() << ","
        << preferences->frameGeometry().center().y() << " outside " << window->frameGeometry().x() << ","
        << window->frameGeometry().y() << " " << window->frameGeometry().width() << " x " << window->frameGeometry().height();
    putAwayByKey(preferences, Qt::Key_Escape);

    VXTutorialController *tutorial = controller->tutorialController();
    VXWindowDrawer *exportDrawer = theme->exportController()->windowDrawer();
    const Walked windows[] = {
        {"the preferences", [] { press(Qt::Key_Comma, Qt::ControlModifier); },
         [] { return topLevelNamed(QStringLiteral("preferencesWindow")); }, Qt::Key_Escape, {}},
        {"the preferences closed by Ctrl+W", [] { press(Qt::Key_Comma, Qt::ControlModifier); },
         [] { return topLevelNamed(QStringLiteral("preferencesWindow")); }, Qt::Key_W, Qt::ControlModifier},
        {"the tips", [] { press(Qt::Key_F1); }, [] { return VXInformationCatalog::sharedInformationCatalog().window(); },
         Qt::Key_Escape, {}},
        {"the export drawer", [] { press(Qt::Key_E, Qt::ControlModifier); },
         [exportDrawer] { return exportDrawer->isOpen() ? static_cast<QWidget *>(exportDrawer->drawerWindow()) : nullptr; },
         Qt::Key_Escape, {}},
        {"the about window", [this] { chooseByKeys("menuHelp", QStringLiteral("actionAbout")); },
         [] { return VXAboutBoxController::sharedAboutBox()->window(); }, Qt::Key_Escape, {}},
        {"the feedback window", [this] { chooseByKeys("menuHelp", QStringLiteral("actionSendFeedback")); },
         [this] { return controller->feedbackController()->formWindow(); }, Qt::Key_Escape, {}},
        {"the tutorial", [this] { chooseByKeys("menuHelp", QStringLiteral("actionShowTutorial")); }, [tutorial] { return tutorial->window(); },
         Qt::Key_Escape, {}},
    };
    for (const Walked &each : windows)
        walk(each);

    // The print panel by Ctrl+P, looked at and put away by Escape while it runs.
    bool printPanelWhole = false;
    putAwayPrintPanelByEscape([&printPanelWhole](QPrintDialog *dialog) { printPanelWhole = liesWholeOnItsScreen(dialog); });
    EXPECT_TRUE(printPanelWhole) << "the print panel reaches past the screen";

    // The colour panel from the colour well of the text panel that a text added by Insert › Text
    // brings; Escape puts it away and leaves the text panel.
    makeDocumentWindowActive();
    VXTextPanel &textPanel = VXTextPanel::sharedTextPanel();
    chooseByKeys("menuInsert", QStringLiteral("actionAddText"));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&textPanel] { return textPanel.isVisible(); })) << "Insert › Text shows no text panel";
    settleEvents(3);
    // Tab from the text to its colour well, and Space.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), textPanel.colorWell()) << describedWidget(QApplication::focusWidget()).toStdString();
    press(Qt::Key_Space);
    QColorDialog &colours = platform::appkit::ColourPanel::shared();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&colours] { return colours.isVisible(); })) << "the colour panel did not open";
    EXPECT_TRUE(takesTheKeyboard(&colours)) << "the colour panel";
    EXPECT_TRUE(liesWholeOnItsScreen(&colours)) << "the colour panel";
    putAwayByKey(&colours, Qt::Key_Escape);
    EXPECT_TRUE(textPanel.isVisible()) << "Escape in the colour panel closed the text panel too";

    // The chooser over the document by Ctrl+N, put away by Escape.
    makeDocumentWindowActive();
    press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr; }));
    EXPECT_TRUE(takesTheKeyboard(chooserWindow())) << "the chooser over the document";
    EXPECT_TRUE(liesWholeOnItsScreen(chooserWindow())) << "the chooser over the document";
    putAwayByKey(chooserWindow(), Qt::Key_Escape);

    // Ctrl+W closes the document window, and the chooser comes back with the keyboard.
    makeDocumentWindowActive();
    putAwayByKey(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr; })) << "the chooser did not come back";
    EXPECT_TRUE(takesTheKeyboard(chooserWindow())) << "the chooser after the last document";
    window = nullptr;
    document = nullptr;
}
