#pragma once

#include "MenuChoice.h"
#include "NextModalDialog.h"
#include "TemplateWindowFixture.h"

#include "application/windows/LMMenuAccessKeys.h"

#include "platform/appkit/ColourPanel.h"

#include <QKeySequence>
#include <QPointer>
#include <QPrintDialog>
#include <QScreen>
#include <QWindow>

#include <functional>

namespace applicationtest {

// A program walked by keys under X, window by window: where each window lies, whether it has the
// keyboard, keys pressed where the keyboard is, and menu items chosen by their access keys.
class WindowsByKeysFixture : public TemplateWindowFixture {
protected:
    // Which window has the keyboard is the window system's to decide: the walks are made under X
    // (their _xvfb tests, under a window manager at one pixel per point, on the bare server at two).
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "run under X by the _xvfb tests";
        TemplateWindowFixture::SetUp();
    }
    void TearDown() override
    {
        platform::appkit::ColourPanel::shared().hide();
        TemplateWindowFixture::TearDown();
    }
    static QWidget *topLevelNamed(const QString &name)
    {
        for (QWidget *each : QApplication::topLevelWidgets())
            if (each->objectName() == name && each->isVisible())
                return each;
        return nullptr;
    }
    // Where the window lies on the screen, frame and title bar included; a drawer that slides out
    // over its window, where it is drawn.
    static QRect onTheScreen(const QWidget *shown)
    {
        return shown->isWindow() ? shown->frameGeometry() : QRect(shown->mapToGlobal(QPoint()), shown->size());
    }
    // Whether the window lies inside its screen's available area once it is shown and the window
    // system has placed it.
    static ::testing::AssertionResult liesWholeOnItsScreen(QWidget *shown)
    {
        // A window manager maps the window a while after it is shown.
        if (!shown || !testsupport::spinEventLoopUntil([shown] {
                return shown->isVisible() && shown->window()->windowHandle() && shown->window()->windowHandle()->isExposed()
                       && !onTheScreen(shown).isEmpty();
            }))
            return ::testing::AssertionFailure() << "the window is not shown";
        settleEvents(3);
        const QRect available = shown->screen()->availableGeometry();
        const QRect frame = onTheScreen(shown);
        if (available.contains(frame))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << describedWidget(shown).toStdString() << " at " << frame.x() << "," << frame.y() << " " << frame.width()
               << " x " << frame.height() << " reaches past the screen's " << available.x() << "," << available.y() << " "
               << available.width() << " x " << available.height() << " (least size " << shown->minimumWidth() << " x "
               << shown->minimumHeight() << ")";
    }
    // Whether the window comes to the front with the keyboard by itself, as it opens; a drawer over
    // its window takes it into one of its controls.
    static ::testing::AssertionResult takesTheKeyboard(QWidget *shown)
    {
        if (testsupport::spinEventLoopUntil([shown] {
                return shown->isActiveWindow() && (shown->isWindow() || shown->isAncestorOf(QApplication::focusWidget()));
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << describedWidget(shown).toStdString() << " opened without the keyboard, which is in "
                                             << describedWidget(QApplication::focusWidget()).toStdString() << " of "
                                             << describedWidget(QApplication::activeWindow()).toStdString();
    }
    // A key pressed where the keyboard is: the control that has it, else the active window.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_TRUE(target) << "no window has the keyboard";
        QTest::keyClick(target, key, modifiers);
        settleEvents(3);
    }
    // The menu's item (its name, else its title as the open menu shows it) chosen by keys: Alt with
    // the menu's underlined letter, then the item's.
    void chooseByKeys(const char *menuName, const QString &itemNameOrTitle)
    {
        auto *menu = window->menuBar()->findChild<QMenu *>(QLatin1String(menuName));
        ASSERT_TRUE(menu);
        const QChar menuKey = LMMenuAccessKeys::keyOf(menu->title());
        ASSERT_FALSE(menuKey.isNull()) << menuName;
        QTest::keyClick(window, menuKey.toLatin1(), Qt::AltModifier);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([menu] { return menu->isVisible(); })) << menuName << " did not open";
        // The items carry their keys as the open menu shows them.
        QAction *item = menuItem(itemNameOrTitle) ? menuItem(itemNameOrTitle) : itemTitled(menu, itemNameOrTitle);
        ASSERT_TRUE(item) << itemNameOrTitle.toStdString();
        const QChar itemKey = LMMenuAccessKeys::keyOf(item->text());
        ASSERT_FALSE(itemKey.isNull()) << item->text().toStdString();
        QTest::keyClick(menu, itemKey.toLatin1());
    }

    // The print panel by Ctrl+P, a dialog that runs until it is answered: looked at while it runs,
    // then Escape pressed in it, which must put it away.
    void putAwayPrintPanelByEscape(const std::function<void(QPrintDialog *)> &look = {})
    {
        makeDocumentWindowActive();
        bool leftOpen = false;
        NextModalDialog<QPrintDialog> printPanel([&](QPrintDialog *dialog) {
            if (look)
                look(dialog);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
            leftOpen = !testsupport::spinEventLoopUntil([dialog] { return !dialog->isVisible(); });
            // Put away all the same, so that a failing test does not wait for ever.
            if (leftOpen)
                dialog->reject();
        });
        press(Qt::Key_P, Qt::ControlModifier);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&printPanel] { return printPanel.shown(); })) << "Ctrl+P shows no print panel";
        settleEvents(3);
        EXPECT_FALSE(leftOpen) << "Escape leaves the print panel open";
    }
    static void putAwayByKey(QPointer<QWidget> shown, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        settleEvents(2);
        press(key, modifiers);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([shown] { return !shown || !shown->isVisible(); }))
            << QKeySequence(key | modifiers).toString().toStdString() << " leaves it open";
        settleEvents(3);
    }
};

}  // namespace applicationtest
