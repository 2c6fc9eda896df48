// Every window the program opens lies whole on its screen: the chooser, the document window, the
// tips and the preferences, each opened as a person opens it, on whatever screen the tests run
// (under X also once more at twice the pixels per point, where a 1920 x 1200 screen is 960 x 600
// points), and the preferences over their document.

#include "ChooserDoubleClick.h"
#include "MenuChoice.h"
#include "TemplateWindowFixture.h"

#include "library/help/VXInformationCatalog.h"

#include "platform/appkit/WindowPlacement.h"

#include <QPointer>
#include <QScreen>
#include <QWindow>

using namespace applicationtest;

namespace {

class WindowsOnTheScreenTest : public TemplateWindowFixture {
protected:
    static QWidget *topLevelNamed(const QString &name)
    {
        for (QWidget *each : QApplication::topLevelWidgets())
            if (each->objectName() == name && each->isVisible())
                return each;
        return nullptr;
    }
    // Whether the window, frame and title bar included, lies inside its screen's available area
    // once it is shown and the window system has placed it.
    static ::testing::AssertionResult liesWholeOnItsScreen(QWidget *shown)
    {
        // A window manager maps the window a while after it is shown.
        if (!shown || !testsupport::spinEventLoopUntil([shown] {
                return shown->isVisible() && shown->windowHandle() && shown->windowHandle()->isExposed()
                       && !shown->frameGeometry().isEmpty();
            }))
            return ::testing::AssertionFailure() << "the window is not shown";
        settleEvents(3);
        const QRect available = shown->screen()->availableGeometry();
        const QRect frame = shown->frameGeometry();
        if (available.contains(frame))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << describedWidget(shown).toStdString() << " at " << frame.x() << "," << frame.y() << " " << frame.width()
               << " x " << frame.height() << " reaches past the screen's " << available.x() << "," << available.y() << " "
               << available.width() << " x " << available.height() << " (least size " << shown->minimumWidth() << " x "
               << shown->minimumHeight() << ")";
    }
    // Puts the window away as the person does: Escape once it is in front.
    static void closeByEscape(QWidget *shown)
    {
        shown->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
        // A window that goes away on closing may be gone by the time it is looked at.
        const QPointer<QWidget> watched(shown);
        QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([watched] { return !watched || !watched->isVisible(); }));
        settleEvents(3);
    }
};

}  // namespace

TEST_F(WindowsOnTheScreenTest, EveryWindowOpensWholeOnTheScreenAndThePreferencesOverTheirDocument)
{
    // As the program places its windows.
    platform::appkit::WindowPlacement placement;

    // The chooser at launch.
    controller->finishLaunching({});
    EXPECT_TRUE(liesWholeOnItsScreen(controller->templateWindowController()->window())) << "the chooser";

    // A document from it.
    document = openFromChooser(*controller, QStringLiteral("Blank - Classical"));
    ASSERT_TRUE(document);
    window = qobject_cast<QMainWindow *>(document->window());
    ASSERT_TRUE(window);
    EXPECT_TRUE(liesWholeOnItsScreen(window)) << "the document window";

    // The tips from the Help menu.
    chooseFromMenu(window, QStringLiteral("menuHelp"), menuItem(QStringLiteral("actionShowHelp")));
    QWidget *tips = VXInformationCatalog::sharedInformationCatalog().window();
    EXPECT_TRUE(liesWholeOnItsScreen(tips)) << "the tips";
    closeByEscape(tips);

    // The preferences by their key, over the document.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return window->isActiveWindow(); }));
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([] { return topLevelNamed(QStringLiteral("preferencesWindow")) != nullptr; }));
    QWidget *preferences = topLevelNamed(QStringLiteral("preferencesWindow"));
    EXPECT_TRUE(liesWholeOnItsScreen(preferences)) << "the preferences";
    EXPECT_TRUE(window->frameGeometry().contains(preferences->frameGeometry().center()))
        << "the preferences do not open over their document";
    closeByEscape(preferences);

    // The chooser again from the File menu.
    chooseFromMenu(window, QStringLiteral("menuFile"), menuItem(QStringLiteral("actionNew")));
    EXPECT_TRUE(liesWholeOnItsScreen(controller->templateWindowController()->window())) << "the chooser from the menu";
}
