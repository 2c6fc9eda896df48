/*
 * Works a holder's settings panel by hand: the tests call the actions that its controls would
 * call, then compare the holder with what the controls show. Loading, ratio and key-step tests
 * check that values pass both ways between holder and fields. The last two tests use the panel a
 * holder owns itself, whose effect list edits the holder's chain and whose height follows that
 * list. The panel's views load on demand, so the tests ask for settingsView() before they touch a
 * control. Work that finishes in the event loop is awaited with pump().
 */
#include "HolderFixtures.h"

#include "application/holders/LMHolderSettingsPanel.h"
#include "application/editing/LMNumberFieldStepper.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/editing/LMNumberFormatter.h"

#include "library/effects/VXEffect.h"
#include "library/effects/VXEffectsCatalog.h"
#include "library/browsers/VXListView.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/WindowUndo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/LogCapture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cmath>

using namespace holdertest;

namespace {

// Adds a panel made directly on the fixture's holder, apart from the one that settingsPanel()
// hands out. Making it loads no views, which the test of the missing layout part relies on.
class SettingsPanelTest : public HolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the panel takes a reference to the holder it
        // provides.
        HolderTest::SetUp();
        panel = std::make_unique<LMHolderSettingsPanel>(*holder, QStringLiteral("LMPlaceholderView"));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the panel refers to the holder, so it goes before the base class
        // cleans up.
        panel.reset();
        HolderTest::TearDown();
    }
    std::unique_ptr<LMHolderSettingsPanel> panel;
};

}  // namespace

TEST_F(SettingsPanelTest, EveryHoldersInterfaceFilesLoad)
{
    for (const char *name : {"LMPlaceholderView", "LMCanvasView", "LMTextholderView"}) {
        SCOPED_TRACE(name);
        LMHolderSettingsPanel other(*holder, QString::fromLatin1(name));
        ASSERT_TRUE(other.loadViews());
        EXPECT_NE(other.ratioButton(), nullptr);
        // Code that picks the free ratio by position, as a test below does, depends on "Free"
        // being the last item in each holder's interface.
        EXPECT_EQ(other.ratioButton()->itemTitles().last(), QStringLiteral("Free"));
        EXPECT_NE(other.effectsView(), nullptr);
        EXPECT_DOUBLE_EQ(other.settingsHeight(), other.settingsView()->height());
        // The effects part begins exactly where the layout part ends, with neither gap nor
        // overlap.
        EXPECT_EQ(other.effectsView()->y(), other.layoutSettingView()->height());
    }
}

TEST_F(SettingsPanelTest, TheLayoutPartIsMissingUntilThePanelLoads)
{
    platform::foundation::LogCapture log;
    EXPECT_EQ(panel->layoutSettingView(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: SettingsView not loaded yet")));
    // Set while nothing is loaded yet, so the pop-up can show item 2 only if loading reads the
    // holder's present state.
    holder->setImageType(2);
    ASSERT_NE(panel->settingsView(), nullptr);
    EXPECT_EQ(panel->photoTypeButton()->indexOfSelectedItem(), 2);
    EXPECT_EQ(panel->photoTypeButton()->numberOfItems(), 9);
}

TEST_F(SettingsPanelTest, RatiosShowTheirItemFractionAndLabel)
{
    // A ratio without an item of its own selects "Free" but still gets a fraction: 2.5 becomes 5
    // over 2 and 1.7 becomes 17 over 10. Half of pi has no small fraction, so its rounded decimal
    // stands over 1.
    const struct {
        double ratio;
        const char *item, *width, *height, *label;
    } cases[] = {
        {1.5, "3:2", "3", "2", "classical landscape"},
        {2.0 / 3.0, "2:3", "2", "3", "classical portrait"},
        {1.0, "1:1", "1", "1", "square"},
        {2.5, "Free", "5", "2", "panoramic landscape"},
        {1.7, "Free", "17", "10", "landscape"},
        {M_PI / 2, "Free", "1.5708", "1", "landscape"},
    };
    ASSERT_NE(panel->settingsView(), nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ratio);
        holder->setAspectRatio(c.ratio);
        panel->selectCurrentRatio();
        EXPECT_EQ(panel->ratioButton()->titleOfSelectedItem(), QString::fromLatin1(c.item));
        EXPECT_EQ(panel->ratioWidthField()->stringValue(), QString::fromLatin1(c.width));
        EXPECT_EQ(panel->ratioHeightField()->stringValue(), QString::fromLatin1(c.height));
        EXPECT_EQ(panel->ratioLabel()->text(), QString::fromLatin1(c.label));
    }
}

TEST_F(SettingsPanelTest, ChoosingAndTypingARatioSetTheHolders)
{
    ASSERT_NE(panel->settingsView(), nullptr);
    platform::controls::PopUpButton &ratios = *panel->ratioButton();
    ratios.selectItemWithTitle(QStringLiteral("DIN A portrait"));
    // The test calls the action itself after selecting the item. For this item the holder gets 1 /
    // √2, about 0.7071, and the name label shows in place of the number fields.
    panel->aspectRatioSelected();
    EXPECT_NEAR(holder->aspectRatio(), 1 / std::sqrt(2.0), 1e-12);
    EXPECT_FALSE(panel->ratioLabel()->isHidden());
    EXPECT_TRUE(panel->ratioWidthField()->isHidden());

    // The last item is "Free". Choosing it swaps the label for the number fields and empties them,
    // so the old ratio holds until both sides are entered.
    ratios.selectItemAtIndex(ratios.numberOfItems() - 1);
    panel->aspectRatioSelected();
    EXPECT_TRUE(panel->ratioLabel()->isHidden());
    EXPECT_FALSE(panel->ratioXLabel()->isHidden());
    EXPECT_TRUE(panel->ratioWidthField()->stringValue().isEmpty());

    panel->ratioWidthField()->setObjectValue(4.0);
    panel->aspectRatioEntered();
    EXPECT_NEAR(holder->aspectRatio(), 1 / std::sqrt(2.0), 1e-12);  // no height yet
    panel->ratioHeightField()->setObjectValue(3.0);
    panel->aspectRatioEntered();
    EXPECT_DOUBLE_EQ(holder->aspectRatio(), 4.0 / 3.0);

    // The arrow keys step a free field and set the ratio at once.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // Width 4 steps to 5 over the height of 3, giving 5/3 with no call to aspectRatioEntered().
    QCoreApplication::sendEvent(&panel->ratioWidthField()->editor(), &up);
    EXPECT_DOUBLE_EQ(holder->aspectRatio(), 5.0 / 3.0);
}

TEST_F(SettingsPanelTest, ArrowKeysStepTheBoundValueByTheFormattersUnit)
{
    LMNumberFormatter::registerClassOnce();
    platform::controls::TextField field;
    auto *percent = new LMNumberFormatter;
    // The multiplier makes a bound 0.25 read as 25, and steps count in shown units: plain arrows
    // move by 1 (0.01 bound), Shift by 10 (0.1) and Alt by a tenth (0.001).
    percent->setMultiplier(100);
    field.setFormatter(percent);
    double bound = 0.25;
    new LMNumberFieldStepper(&field, [&] { return bound; }, [&](double value) { bound = value; });

    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        double expected;
    } cases[] = {
        {Qt::Key_Up, Qt::ShiftModifier, 0.35},
        {Qt::Key_Up, Qt::NoModifier, 0.36},
        {Qt::Key_Down, Qt::NoModifier, 0.35},
        {Qt::Key_Down, Qt::ShiftModifier, 0.25},
        {Qt::Key_Up, Qt::AltModifier, 0.251},
        {Qt::Key_Down, Qt::AltModifier, 0.25},
    };
    // The cases form one chain, each starting from the value the last one left: 0.25, 0.35, 0.36,
    // 0.35, 0.25, 0.251, 0.25. Reordering them changes the expected numbers.
    for (const auto &c : cases) {
        QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers);
        QCoreApplication::sendEvent(&field.editor(), &key);
        EXPECT_NEAR(bound, c.expected, 1e-12) << c.key << " " << int(c.modifiers);
    }
    EXPECT_EQ(field.stringValue(), QStringLiteral("25"));

    // Text that is no number, and an emptied field, give way to the bound value.
    QTest::keyClicks(&field.editor(), QStringLiteral("lots"));
    EXPECT_FALSE(field.endEditing());
    EXPECT_EQ(field.stringValue(), QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(bound, 0.25);
    field.editor().selectAll();
    QTest::keyClick(&field.editor(), Qt::Key_Backspace);
    EXPECT_FALSE(field.endEditing());
    EXPECT_DOUBLE_EQ(bound, 0.25);
    EXPECT_EQ(field.stringValue(), QStringLiteral("25"));
}

TEST_F(SettingsPanelTest, TheEffectListShowsTheChainAndEditsIt)
{
    // The holder's own panel, made from its class's interface files.
    // The chain as read from a description, with the holder's undo off.
    auto holder = std::make_unique<LMPlaceholderView>(&theme);
    // Keeps these two additions off the undo manager; the canUndo() check below expects nothing to
    // undo.
    holder->setUndoEnabled(false);
    holder->addEffect(effectNamed("Invert"));
    holder->addEffect(effectNamed("Blur"));
    holder->setUndoEnabled(true);
    LMHolderSettingsPanel &own = holder->settingsPanel();
    ASSERT_NE(own.settingsView(), nullptr);
    VXListView *list = own.effectList();
    ASSERT_NE(list, nullptr);
    // The rows show the chain there was, without putting it in twice.
    ASSERT_EQ(list->entries().size(), 2u);
    ASSERT_EQ(holder->effectsChain().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(list->entryAtIndex(qsizetype(i))->context(), holder->effectsChain()[i].get());

    platform::foundation::UndoManager *undo = platform::controls::WindowUndo::undoManager(list);
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->canUndo());

    // A new effect comes in through its row, as one step on the theme's undo manager.
    holder->addEffect(effectNamed("Invert"));
    pump();
    EXPECT_EQ(list->entries().size(), 3u);
    ASSERT_EQ(holder->effectsChain().size(), 3u);
    EXPECT_EQ(list->entryAtIndex(2)->context(), holder->effectsChain()[2].get());
    // The local pointer hides the fixture's member of the same name, hence the explicit this.
    EXPECT_EQ(undo, &this->undo);
    EXPECT_TRUE(undo->canUndo());

    // Removing a row takes its effect out; undoing brings that very effect back.
    const VXEffect *blur = holder->effectsChain()[1].get();
    list->removeListEntryAtIndex(1);
    pump();
    ASSERT_EQ(holder->effectsChain().size(), 2u);
    EXPECT_NE(holder->effectsChain()[1].get(), blur);
    // No pump() follows: the chain has to be whole again as soon as undo() returns. The comparison
    // is by address, so an equal copy of the blur would fail.
    undo->undo();
    ASSERT_EQ(holder->effectsChain().size(), 3u);
    EXPECT_EQ(holder->effectsChain()[1].get(), blur);

    // The row's box switches its effect.
    list->listEntryEnableDidChange(list->entryAtIndex(0), false);
    EXPECT_FALSE(holder->effectsChain()[0]->enabled());

    // A row's settings paste onto a row of the same effect only.
    list->copyListEntry(list->entryAtIndex(0));
    // After the undo the chain is Invert, Blur, Invert, so row 2 matches the copied row 0 and row
    // 1 does not.
    EXPECT_TRUE(list->acceptPasteForListEntry(list->entryAtIndex(2)));
    EXPECT_FALSE(list->acceptPasteForListEntry(list->entryAtIndex(1)));
}

TEST_F(SettingsPanelTest, TwoQuickListResizesLeaveThePanelAtTheSecondsSize)
{
    auto holder = std::make_unique<LMPlaceholderView>(&theme);
    LMHolderSettingsPanel &own = holder->settingsPanel();
    QWidget *view = own.settingsView();
    ASSERT_NE(view, nullptr);
    // The height of everything but the list, which stays the same while the list's share changes.
    const double rest = own.settingsHeight() - own.effectList()->neededHeight();
    int told = 0;
    const auto token = platform::foundation::NotificationCenter::defaultCenter().addObserver(
        LMBasicImageholderView::imageViewChangedNotification, static_cast<QObject *>(holder.get()),
        [&](const platform::foundation::Notification &) { ++told; });
    // Nothing is pumped between the two calls, so the first animation is still running when the
    // second starts. Both notifications are counted before the event loop turns.
    own.listViewWillResize(200);
    own.listViewWillResize(60);
    EXPECT_EQ(own.runningAnimations(), 2);
    EXPECT_EQ(told, 2);
    // Ends as soon as both animations are done; the limit of 20 rounds keeps a stuck animation
    // from hanging the test.
    for (int step = 0; step < 20 && own.runningAnimations() > 0; ++step)
        pump(0.1);
    EXPECT_EQ(own.runningAnimations(), 0);
    // The 60 of the second call wins: the first animation must not leave the panel at rest + 200
    // when it ends.
    EXPECT_EQ(view->height(), int(rest + 60));
    // The observer writes to a local counter, so it must be gone before the function returns. Only
    // EXPECT checks stand between adding and removing it, and those do not leave the test early.
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(token);
}
