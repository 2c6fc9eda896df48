#include "MenuChoice.h"
#include "TemplateWindowFixture.h"

#include "application/scene/LMShadowView.h"

using namespace applicationtest;

namespace {

// A designed template in its window; its holders are selected only by the person's clicks.
class HolderSelectionTest : public TemplateWindowFixture {
protected:
    void SetUp() override
    {
        TemplateWindowFixture::SetUp();
        openTemplate(QStringLiteral("Wood Table"));
        ASSERT_GT(theme->holders().size(), 2U);
    }
    bool effectsEnabled()
    {
        QMenu *effects = effectMenu();
        if (!effects || effects->actions().isEmpty())
            return false;
        QMenuBar *bar = window->menuBar();
        EXPECT_TRUE(clickVisible(bar, bar->actionGeometry(effects->menuAction()).center()));
        EXPECT_TRUE(testsupport::spinEventLoopUntil([effects] { return effects->isVisible(); }));
        const QList<QAction *> items = effects->actions();
        const bool enabled = std::all_of(items.begin(), items.end(),
                                         [](QAction *item) { return item->isSeparator() || item->menu() || item->isEnabled(); });
        effects->close();
        settleEvents(2);
        return enabled;
    }
    // Selected for the commands, on the canvas and in the list, and holding the keys.
    void expectSelected(LMPlaceholderView *holder)
    {
        EXPECT_EQ(theme->selectedHolder(), static_cast<LMHolder *>(holder));
        EXPECT_EQ(theme->canvasView()->selectedPlaceholder(), holder);
        EXPECT_TRUE(holder->isActive());
        const VXListEntryView *selectedRow = theme->placeholderList()->selectedEntry();
        EXPECT_TRUE(selectedRow && selectedRow->context() == holder);
        EXPECT_EQ(window->focusWidget(), holder);
    }
};

}  // namespace

TEST_F(HolderSelectionTest, AClickOnATemplateHolderSelectsItForTheMenusAndTheirCommandsActOnIt)
{
    EXPECT_FALSE(effectsEnabled()) << "nothing is selected yet";
    // The front holder: no other lies over it.
    LMPlaceholderView *front = placed(theme->holders().size() - 1);
    ASSERT_TRUE(front);
    clickOnCanvas(front);
    expectSelected(front);

    EXPECT_TRUE(effectsEnabled());
    for (const char *item : {"actionDelete", "actionRemoveImage", "actionCopyEffects"})
        EXPECT_TRUE(enabledInMenu(QStringLiteral("menuEdit"), QString::fromLatin1(item))) << item;
    for (const char *item : {"actionMoveBackward", "actionMoveToBack", "actionMerge", "actionFlipImage"})
        EXPECT_TRUE(enabledInMenu(QStringLiteral("menuArrange"), QString::fromLatin1(item))) << item;
    EXPECT_FALSE(enabledInMenu(QStringLiteral("menuArrange"), QStringLiteral("actionMoveForward"))) << "it is in front";

    // An effect from the menu goes to the holder clicked, and to no other.
    std::vector<size_t> chains;
    for (const auto &holder : theme->holders())
        chains.push_back(dynamic_cast<LMBasicImageholderView *>(holder.get())->effectsChain().size());
    QMenu *effects = window->menuBar()->findChild<QMenu *>(QStringLiteral("effectMenu"));
    chooseFromMenu(window, QStringLiteral("effectMenu"), effects->actions().first());
    settleEvents();
    for (size_t index = 0; index < theme->holders().size(); ++index) {
        const size_t expected = chains[index] + (index + 1 == theme->holders().size() ? 1 : 0);
        EXPECT_EQ(dynamic_cast<LMBasicImageholderView *>(theme->holders()[index].get())->effectsChain().size(), expected)
            << "holder " << index;
    }
}

TEST_F(HolderSelectionTest, ARowTheToolBarAndTheBackdropMoveTheOneSelection)
{
    // The back holder's row: it is selected on the canvas too, and cannot go further back.
    LMPlaceholderView *back = placed(0);
    ASSERT_TRUE(back);
    clickRow(back);
    expectSelected(back);
    EXPECT_FALSE(enabledInMenu(QStringLiteral("menuArrange"), QStringLiteral("actionMoveBackward")));
    EXPECT_TRUE(enabledInMenu(QStringLiteral("menuArrange"), QStringLiteral("actionMoveForward")));

    // A click on another holder moves the selection there; the first one lets go.
    LMPlaceholderView *front = placed(theme->holders().size() - 1);
    clickOnCanvas(front);
    expectSelected(front);
    EXPECT_FALSE(back->isActive());

    // The tool bar's new image holder is the selected one.
    auto *addImage = window->findChild<QWidget *>(QStringLiteral("addImageButton"));
    ASSERT_TRUE(addImage && addImage->isVisible());
    EXPECT_TRUE(clickVisible(addImage, addImage->rect().center()));
    settleEvents();
    LMPlaceholderView *added = placed(theme->holders().size() - 1);
    ASSERT_NE(added, front);
    expectSelected(added);
    EXPECT_FALSE(front->isActive());

    // A click on the empty backdrop selects nothing: the holder commands are off again.
    auto *shadow = window->findChild<LMShadowView *>();
    ASSERT_TRUE(shadow);
    EXPECT_TRUE(clickVisible(shadow, QPoint(4, 4)));
    settleEvents();
    EXPECT_EQ(theme->selectedHolder(), nullptr);
    EXPECT_EQ(theme->canvasView()->selectedPlaceholder(), nullptr);
    EXPECT_FALSE(added->isActive());
    EXPECT_FALSE(effectsEnabled());
    EXPECT_FALSE(enabledInMenu(QStringLiteral("menuEdit"), QStringLiteral("actionDelete")));
}
