// The windows' sizes and places on a screen of the offscreen platform (800 × 600): new documents
// step aside, a window asked to be small keeps its layout whole, and Preferences opens over the
// document it was asked for from.
#include "DocumentControllerFixture.h"

#include "application/windows/LMDocument.h"
#include "application/windows/LMTemplateWindowController.h"

#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

using namespace applicationtest;
using platform::appkit::WindowPlacement;

namespace {

class WindowSizesTest : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        for (const char *name : {"documentWindow", "preferencesWindow"})
            platform::foundation::UserDefaults::standard().removeObject(WindowPlacement::frameKey(QString::fromLatin1(name)));
        DocumentControllerFixture::SetUp();
        controller->finishLaunching({});
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->templateWindowController()->isVisible(); }));
    }

    static void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        settleEvents(3);
    }
    static void activate(QWidget *window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        settleEvents(3);
    }
    // A new document of the first template, chosen by keys in the chooser (opened by Ctrl+N from
    // the document window in front, if any); its window once shown.
    QWidget *newDocumentByKeys()
    {
        const std::size_t count = controller->documents().size();
        if (count > 0)
            press(Qt::Key_N, Qt::ControlModifier);
        LMTemplateWindowController *chooser = controller->templateWindowController();
        EXPECT_TRUE(testsupport::spinEventLoopUntil([chooser] { return chooser->isVisible(); }));
        activate(chooser->window());
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return controller->documents().size() == count + 1; }));
        if (controller->documents().size() != count + 1)
            return nullptr;
        QWidget *window = controller->documents().back()->window();
        EXPECT_TRUE(testsupport::spinEventLoopUntil([window] { return window->isVisible(); }));
        activate(window);
        return window;
    }
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    WindowPlacement placement;
};

}  // namespace

// A second new document opens stepped aside from the first, not on top of it, and both lie
// wholly on the screen.
TEST_F(WindowSizesTest, ASecondDocumentStepsAsideFromTheFirst)
{
    QWidget *first = newDocumentByKeys();
    ASSERT_TRUE(first);
    QWidget *second = newDocumentByKeys();
    ASSERT_TRUE(second);
    EXPECT_NE(second->pos(), first->pos());
    EXPECT_TRUE(available().contains(first->geometry()));
    EXPECT_TRUE(available().contains(second->geometry()));
}

// Asked for 640 × 480, the document window stops at the least size of its parts: the canvas
// ends before the side panel begins, and the side panel keeps its least width.
TEST_F(WindowSizesTest, TheDocumentWindowAskedToBeSmallKeepsItsLayoutWhole)
{
    QWidget *window = newDocumentByKeys();
    ASSERT_TRUE(window);
    window->resize(640, 480);
    settleEvents();
    const QWidget *canvas = window->findChild<QWidget *>(QStringLiteral("canvas"));
    const QWidget *sidebar = window->findChild<QWidget *>(QStringLiteral("sidebar"));
    ASSERT_TRUE(canvas && sidebar);
    EXPECT_LT(canvas->mapTo(window, QPoint(canvas->width(), 0)).x(), sidebar->mapTo(window, QPoint()).x() + 1);
    EXPECT_GE(sidebar->width(), sidebar->minimumSizeHint().width());
    EXPECT_GE(canvas->width(), canvas->minimumWidth());
    EXPECT_LE(sidebar->mapTo(window, QPoint(sidebar->width(), 0)).x(), window->width());
    EXPECT_TRUE(available().contains(window->geometry()));
}

// Preferences (Ctrl+,) opens centred over the document it was asked for from, on the screen.
TEST_F(WindowSizesTest, PreferencesOpenOverTheirDocument)
{
    QWidget *window = newDocumentByKeys();
    ASSERT_TRUE(window);
    // The person has moved the document to the screen's corner.
    window->resize(window->minimumSize());
    window->move(available().topLeft() + QPoint(10, 40));
    settleEvents();
    press(Qt::Key_Comma, Qt::ControlModifier);
    QWidget *preferences = nullptr;
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&preferences] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QStringLiteral("preferencesWindow") && top->isVisible())
                preferences = top;
        }
        return preferences != nullptr;
    }));
    settleEvents();
    const QPoint offset = preferences->geometry().center() - window->geometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    EXPECT_TRUE(available().contains(preferences->geometry()));
    // Escape puts them away, as a person closes them.
    activate(preferences);
    press(Qt::Key_Escape);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([preferences] { return !preferences->isVisible(); }));
}

// A window whose least size is larger than the screen (its parts at a large scale) still opens
// wholly on the screen, and its frame from last time too.
TEST(WindowPlacementSizeTest, AWindowLargerThanTheScreenAtItsLeastOpensWhole)
{
    WindowPlacement placement;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setObjectName(QStringLiteral("placementLargeProbe"));
    platform::foundation::UserDefaults::standard().setObject(QStringLiteral("%1 %2 %3 %4")
                                                                 .arg(screen.x() + 200)
                                                                 .arg(screen.y() + 300)
                                                                 .arg(screen.width() + 400)
                                                                 .arg(screen.height() + 300),
                                                             WindowPlacement::frameKey(window.objectName()));
    window.setMinimumSize(screen.size() + QSize(200, 150));
    window.show();
    settleEvents();
    EXPECT_TRUE(screen.contains(window.geometry()))
        << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
    window.hide();
    platform::foundation::UserDefaults::standard().removeObject(WindowPlacement::frameKey(window.objectName()));
}
