// The access keys marked only while the keyboard is used for them: Alt held underlines them, Alt
// pressed and released alone hands the keyboard to the menu bar, whose arrows and letters then
// work, and Escape or a click gives the keyboard back with the marks put away.

#include "ActiveWoodTableFixture.h"

#include "application/windows/LMMenuAccessKeys.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

using namespace applicationtest;

namespace {

class AccessKeyMarksTest : public ActiveWoodTableFixture {
protected:
    void SetUp() override
    {
        ActiveWoodTableFixture::SetUp();
        if (HasFatalFailure())
            return;
        bar = window->menuBar();
        ASSERT_TRUE(bar);
        ASSERT_GE(bar->actions().size(), 3);
    }
    // Keys go where the keyboard is: the open menu, else the focused window.
    static void press(Qt::Key key) { QTest::keyPress(static_cast<QWidget *>(nullptr), key); }
    static void release(Qt::Key key) { QTest::keyRelease(static_cast<QWidget *>(nullptr), key); }
    static void click(Qt::Key key) { QTest::keyClick(static_cast<QWidget *>(nullptr), key); }

    bool underlines() const { return bar->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, bar) != 0; }
    // The bar as it draws itself now, its titles unhighlighted or not.
    QImage drawnBar() const { return bar->grab().toImage(); }
    bool menuBarHasTheKeyboard() const { return bar->hasFocus() && bar->activeAction() != nullptr; }

    QMenuBar *bar = nullptr;
};

}  // namespace

TEST_F(AccessKeyMarksTest, AltHeldUnderlinesTheMenusAccessKeysAndAltAloneHandsTheKeyboardToTheMenuBar)
{
    EXPECT_FALSE(underlines()) << "the access keys are underlined with Alt up";
    const QImage unmarked = drawnBar();

    press(Qt::Key_Alt);
    EXPECT_TRUE(underlines()) << "Alt held does not underline the access keys";
    EXPECT_NE(drawnBar(), unmarked) << "the menu bar draws no underline while Alt is held";

    release(Qt::Key_Alt);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return menuBarHasTheKeyboard(); }))
        << "Alt alone does not hand the keyboard to the menu bar";
    EXPECT_EQ(bar->activeAction(), bar->actions().first()) << "the first title is not highlighted";
    settleEvents(2);
    EXPECT_TRUE(underlines()) << "the marks go while the menu bar has the keyboard";

    // The arrows move along the titles.
    click(Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), bar->actions().at(1));
    click(Qt::Key_Left);
    EXPECT_EQ(bar->activeAction(), bar->actions().first());

    // A title's letter opens its menu, marked too; Escape closes it, back to the bar.
    QAction *third = bar->actions().at(2);
    const QChar letter = LMMenuAccessKeys::keyOf(third->text());
    ASSERT_FALSE(letter.isNull()) << third->text().toStdString();
    QTest::keyClick(static_cast<QWidget *>(nullptr), letter.toLatin1());
    ASSERT_TRUE(testsupport::spinEventLoopUntil([third] { return third->menu()->isVisible(); }))
        << "the letter " << letter.toLatin1() << " does not open " << third->text().toStdString();
    settleEvents(2);
    EXPECT_TRUE(underlines()) << "the menu opened by its letter shows no marks";
    click(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([third] { return !third->menu()->isVisible(); }));
    settleEvents(2);
    EXPECT_TRUE(menuBarHasTheKeyboard()) << "closing the menu leaves the menu bar";
    EXPECT_TRUE(underlines()) << "closing the menu puts the marks away while the bar has the keyboard";

    // Escape leaves the bar: the keyboard goes back to the window and the marks go.
    click(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !menuBarHasTheKeyboard() && !underlines(); }))
        << "Escape leaves the menu bar with the keyboard or the marks shown";
    EXPECT_EQ(drawnBar(), unmarked);
}

TEST_F(AccessKeyMarksTest, AClickPutsTheMarksAway)
{
    click(Qt::Key_Alt);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return menuBarHasTheKeyboard() && underlines(); }));
    clickOnCanvas(negative);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !underlines(); })) << "the marks stay after a click";
    EXPECT_FALSE(menuBarHasTheKeyboard());
}
