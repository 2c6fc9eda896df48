// Edit › Undo and Redo name each step in the words of the control that made it, after edits made
// in the window as a person makes them.
#include "ActiveWoodTableFixture.h"
#include "HolderFixtures.h"
#include "MenuChoice.h"
#include "PanelAnswers.h"

#include "application/holders/LMHolderSettingsPanel.h"
#include "library/browsers/VXBasicListEntryView.h"
#include "library/effects/VXEffect.h"
#include "platform/controls/Button.h"
#include "platform/controls/TextField.h"

#include <functional>

using namespace applicationtest;

namespace {

class UndoStepNamesTest : public ActiveWoodTableFixture {
protected:
    // The Edit menu's item as the person reads it; the window has the keys again afterwards.
    QString shownInEditMenu(const QString &itemName)
    {
        const QString text = seenInMenu(window, QStringLiteral("menuEdit"), menuItem(itemName)).text;
        settleEvents(2);
        makeDocumentWindowActive();
        return text;
    }
    void chooseFromEditMenu(const QString &itemName)
    {
        chooseFromMenu(window, QStringLiteral("menuEdit"), menuItem(itemName));
        settleEvents();
        makeDocumentWindowActive();
    }
    // A key where the keyboard is in the window.
    void pressKey(Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, key);
        settleEvents();
    }
    QWidget *placementControl(const QString &name)
    {
        QWidget *panel = negative->settingsView();
        auto *control = panel ? panel->findChild<QWidget *>(name) : nullptr;
        return control && control->isVisible() ? control : nullptr;
    }
};

}  // namespace

TEST_F(UndoStepNamesTest, EditUndoAndRedoNameEachStepAsItsControlDoes)
{
    const QString photo = holdertest::writePicture(folder.filePath(QStringLiteral("harbour.jpg")), QSize(60, 40), Qt::darkBlue);
    // The holder's first effect is "Invert", which the Effects menu calls "Negative".
    ASSERT_EQ(negative->effectsChain().at(0)->name(), QStringLiteral("Invert"));
    struct Step {
        const char *made;
        std::function<void()> make;
        QString name;
    };
    const Step steps[] = {
        {"a photo dropped onto a holder", [&] { dropFile(soft, photo); }, QStringLiteral("Change Image")},
        {"the arrow key nudging the selected holder",
         [&] {
             clickOnCanvas(soft);
             pressKey(Qt::Key_Right);
         },
         QStringLiteral("Move")},
        {"an effect switched off by the box of its row",
         [&] {
             LMHolderSettingsPanel &panel = openRow(negative);
             auto *row = dynamic_cast<VXBasicListEntryView *>(panel.effectList()->entryAtIndex(0));
             ASSERT_TRUE(row && row->enabledBox());
             ASSERT_TRUE(clickVisible(row->enabledBox()));
             settleEvents();
             // Closed again by a click on its title, for the placement's tab to open it anew.
             clickRow(negative);
         },
         QStringLiteral("Disable Negative")},
        {"a ratio chosen from the holder's pop-up, which makes it keep its proportions",
         [&] {
             ASSERT_TRUE(chooseInPopUp(openRow(negative).ratioButton(), QStringLiteral("1:1")));
             settleEvents();
             ASSERT_TRUE(negative->proportional());
             // Closed again by a click on its title, for the placement's tab to open it anew.
             clickRow(negative);
         },
         QStringLiteral("Aspect Ratio")},
        {"the depth typed into its field",
         [&] {
             ASSERT_TRUE(openPlacement(negative));
             auto *field = dynamic_cast<platform::controls::TextField *>(placementControl(QStringLiteral("positionZTF")));
             ASSERT_TRUE(field);
             ASSERT_TRUE(typeIntoField(&field->editor(), QStringLiteral("20")));
             settleEvents();
         },
         QStringLiteral("Depth")},
        {"Keep Proportions clicked",
         [&] {
             QWidget *button = placementControl(QStringLiteral("proportionalButton"));
             ASSERT_TRUE(button);
             ASSERT_TRUE(clickVisible(button));
             settleEvents();
         },
         QStringLiteral("Keep Proportions")},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.made);
        step.make();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(shownInEditMenu(QStringLiteral("actionUndo")), QStringLiteral("Undo ") + step.name);
        chooseFromEditMenu(QStringLiteral("actionUndo"));
        EXPECT_EQ(shownInEditMenu(QStringLiteral("actionRedo")), QStringLiteral("Redo ") + step.name);
        chooseFromEditMenu(QStringLiteral("actionRedo"));
    }
}
