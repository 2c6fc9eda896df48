#pragma once

#include "platform/controls/PopUpButton.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "support/VisibleClick.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace applicationtest {

// The item's title as the menu shows it: without the marks of its access key, "&&" as "&".
inline QString shownTitle(const QAction *item)
{
    QString shown;
    const QString title = item ? item->text() : QString();
    for (qsizetype at = 0; at < title.size(); ++at) {
        if (title.at(at) == QLatin1Char('&') && at + 1 < title.size())
            ++at;
        shown += title.at(at);
    }
    return shown;
}

// The menu's item of that title as the menu shows it, or null.
inline QAction *itemTitled(QMenu *menu, const QString &title)
{
    for (QAction *item : menu->actions())
        if (shownTitle(item) == title)
            return item;
    return nullptr;
}

// Chooses the item as the person does: a click on the menu's title in the window's menu bar,
// then a click on the item. With settling passes, the menu is left to settle first, so that its
// own coming and going is over before a drawer the item opens takes the keyboard (a drawer that
// hides when it loses the keyboard would otherwise shut at once).
inline void chooseFromMenu(QMainWindow *window, const QString &menuName, QAction *item, int settlingPasses = 0)
{
    ASSERT_TRUE(window);
    QMenuBar *bar = window->menuBar();
    auto *menu = bar->findChild<QMenu *>(menuName);
    ASSERT_TRUE(menu && item);
    ASSERT_TRUE(clickVisible(bar, bar->actionGeometry(menu->menuAction()).center()));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([menu] { return menu->isVisible(); }));
    for (int pass = 0; pass < settlingPasses; ++pass) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
    ASSERT_TRUE(clickVisible(menu, menu->actionGeometry(item).center()));
}

// Chooses the pop-up button's item as the person does: the pointer over the button, a click on
// it, and a click on the item of that title in the menu it opens.
inline ::testing::AssertionResult chooseInPopUp(platform::controls::PopUpButton *popUp, const QString &title)
{
    if (!popUp || !popUp->isVisible())
        return ::testing::AssertionFailure() << "no pop-up button in sight";
    QTest::mouseMove(popUp, popUp->rect().center());
    if (::testing::AssertionResult clicked = clickVisible(popUp); !clicked)
        return clicked;
    QMenu &menu = popUp->menu();
    if (!QTest::qWaitForWindowExposed(&menu))
        return ::testing::AssertionFailure() << "the pop-up's menu does not open";
    QAction *item = itemTitled(&menu, title);
    if (!item)
        return ::testing::AssertionFailure() << "the pop-up has no item " << title.toStdString();
    const QPoint onItem = menu.actionGeometry(item).center();
    QTest::mouseMove(&menu, onItem);
    return clickVisible(&menu, onItem);
}

struct MenuItemSeen {
    QString text;
    bool enabled = false;
};

// Opens the menu from the menu bar as the person does, reads the item as it shows and closes the
// menu again.
inline MenuItemSeen seenInMenu(QMainWindow *window, const QString &menuName, QAction *item)
{
    QMenuBar *bar = window ? window->menuBar() : nullptr;
    auto *menu = bar ? bar->findChild<QMenu *>(menuName) : nullptr;
    EXPECT_TRUE(menu && item) << menuName.toStdString();
    if (!menu || !item)
        return {};
    EXPECT_TRUE(clickVisible(bar, bar->actionGeometry(menu->menuAction()).center()));
    EXPECT_TRUE(testsupport::spinEventLoopUntil([menu] { return menu->isVisible(); }));
    const MenuItemSeen seen{shownTitle(item), item->isEnabled()};
    menu->close();
    return seen;
}

}  // namespace applicationtest
