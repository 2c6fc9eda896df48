// The menus reached from the keyboard as on every Linux desktop: Alt with a menu's underlined
// letter opens it, the underlined letter of an item chooses it, and no two entries of one menu
// share a letter.

#include "ActiveWoodTableFixture.h"
#include "MenuChoice.h"

#include "application/export/LMExportController.h"
#include "application/windows/LMMenuAccessKeys.h"

#include "library/panels/VXWindowDrawer.h"
#include "support/VisibleClick.h"

#include <QSet>

using namespace applicationtest;

namespace {

class MenuAccessKeysTest : public ActiveWoodTableFixture {
protected:
    QMenu *menuNamed(const char *name) const { return window->menuBar()->findChild<QMenu *>(QLatin1String(name)); }

    // The entries of the bar or menu whose key another has, and those that have none though a
    // letter of their title is free (a long menu can run out of letters).
    static QStringList clashesAndMissing(const QList<QAction *> &entries)
    {
        QStringList wrong;
        QSet<QChar> keys;
        QList<const QAction *> keyless;
        for (const QAction *entry : entries) {
            if (entry->isSeparator() || !entry->isVisible())
                continue;
            const QChar key = LMMenuAccessKeys::keyOf(entry->text());
            if (key.isNull())
                keyless << entry;
            else if (keys.contains(key))
                wrong << entry->text() + QStringLiteral(" repeats ") + key;
            keys.insert(key);
        }
        for (const QAction *entry : keyless) {
            for (const QChar letter : entry->text().toLower()) {
                if (letter.isLetter() && !keys.contains(letter)) {
                    wrong << entry->text() + QStringLiteral(" has no access key, though ") + letter + QStringLiteral(" is free");
                    break;
                }
            }
        }
        return wrong;
    }
};

}  // namespace

TEST_F(MenuAccessKeysTest, AltFOpensTheFileMenuAndTheLetterOfExportChoosesIt)
{
    QMenu *file = menuNamed("menuFile");
    ASSERT_TRUE(file);
    QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([file] { return file->isVisible(); })) << "Alt+F leaves File shut";

    QAction *exportItem = menuItem(QStringLiteral("actionExport"));
    const QChar key = LMMenuAccessKeys::keyOf(exportItem->text());
    ASSERT_FALSE(key.isNull());
    QTest::keyClick(file, key.toLatin1());
    VXWindowDrawer *drawer = theme->exportController()->windowDrawer();
    EXPECT_TRUE(testsupport::spinEventLoopUntil([drawer] { return drawer->isOpen(); }))
        << "the letter " << key.toLatin1() << " of Export leaves the drawer shut";
}

TEST_F(MenuAccessKeysTest, EveryMenuAndEveryItemOfAMenuHasAnAccessKeyOfItsOwn)
{
    QMenuBar *bar = window->menuBar();
    EXPECT_EQ(clashesAndMissing(bar->actions()), QStringList());
    for (QAction *title : bar->actions()) {
        QMenu *menu = title->menu();
        ASSERT_TRUE(menu);
        // Opened as the person opens it, so that the items carry the titles they show.
        ASSERT_TRUE(clickVisible(bar, bar->actionGeometry(title).center()));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([menu] { return menu->isVisible(); }));
        EXPECT_EQ(clashesAndMissing(menu->actions()), QStringList()) << shownTitle(title).toStdString();
        for (QAction *item : menu->actions()) {
            if (QMenu *submenu = item->menu()) {
                EXPECT_EQ(clashesAndMissing(submenu->actions()), QStringList()) << shownTitle(item).toStdString();
            }
        }
        menu->close();
        settleEvents(2);
    }
}
