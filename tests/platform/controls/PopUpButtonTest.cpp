#include "ControlsFixture.h"

#include "platform/controls/PopUpButton.h"
#include "support/VisibleClick.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace platform::controls;

using PopUpButtonTest = ControlsFixture;

TEST_F(PopUpButtonTest, SelectsByIndexTitleAndTagWithoutSendingTheAction)
{
    auto *sizes = outlet<PopUpButton>("sizePopUp");
    EXPECT_EQ(sizes->itemTitles(), QStringList({"Small", "Medium", "Large"}));
    EXPECT_EQ(sizes->titleOfSelectedItem(), QStringLiteral("Medium")) << "index from the interface file";

    sizes->selectItemWithTitle(QStringLiteral("Large"));
    EXPECT_EQ(sizes->indexOfSelectedItem(), 2);
    EXPECT_EQ(sizes->objectValue().toInt(), 2);

    PopUpButton::setTag(sizes->itemAtIndex(0), 10);
    PopUpButton::setTag(sizes->itemAtIndex(1), 20);
    EXPECT_TRUE(sizes->selectItemWithTag(10));
    EXPECT_EQ(sizes->titleOfSelectedItem(), QStringLiteral("Small"));
    EXPECT_FALSE(sizes->selectItemWithTag(99));
    EXPECT_EQ(sizes->titleOfSelectedItem(), QStringLiteral("Small")) << "an unknown tag keeps the selection";

    sizes->setTitle(QStringLiteral("Medium"));
    EXPECT_EQ(sizes->indexOfSelectedItem(), 1);
    sizes->setTitle(QStringLiteral("Huge"));
    EXPECT_EQ(sizes->numberOfItems(), 4) << "a title no item has is added";
    EXPECT_EQ(sizes->titleOfSelectedItem(), QStringLiteral("Huge"));
    EXPECT_EQ(sizes->title(), QStringLiteral("Huge")) << "a pop-up's title is its selected item's";

    sizes->selectItemAtIndex(-1);
    EXPECT_EQ(sizes->selectedItem(), nullptr);
    EXPECT_EQ(sent("sizeChosen:"), 0) << "selections made in code send nothing";
}

TEST_F(PopUpButtonTest, TheSelectionFollowsItsItemAndSkipsSeparators)
{
    PopUpButton button;
    button.addItemsWithTitles({"A", "B"});
    EXPECT_EQ(button.titleOfSelectedItem(), QStringLiteral("A")) << "a pop-up with items shows one";
    button.selectItemAtIndex(1);
    button.insertItemWithTitle(QStringLiteral("First"), 0);
    EXPECT_EQ(button.titleOfSelectedItem(), QStringLiteral("B"));
    EXPECT_EQ(button.indexOfSelectedItem(), 2);
    button.removeItemAtIndex(2);
    EXPECT_EQ(button.titleOfSelectedItem(), QStringLiteral("First")) << "the removed selection falls back to the first item";

    QAction *separator = button.addSeparatorItem();
    button.selectItem(separator);
    EXPECT_EQ(button.selectedItem(), nullptr);
    EXPECT_EQ(button.indexOfItemWithTitle(QString()), -1) << "separators have no title to find";

    button.removeAllItems();
    EXPECT_EQ(button.indexOfSelectedItem(), -1);
}

TEST_F(PopUpButtonTest, AClickOpensTheMenuReportsHighlightingAndAChoiceSendsOnce)
{
    auto *sizes = outlet<PopUpButton>("sizePopUp");
    QList<QAction *> highlighted;
    QObject::connect(sizes, &PopUpButton::willHighlightItem, [&](QAction *item) { highlighted.append(item); });

    // The pointer comes to the button before it clicks, as a person's does: left on the item by
    // an earlier run, the move onto the item below would send no event.
    QTest::mouseMove(sizes, sizes->rect().center());
    ASSERT_TRUE(clickVisible(sizes));
    ASSERT_TRUE(sizes->isMenuOpen());
    QMenu &menu = sizes->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QAction *large = sizes->itemAtIndex(2);
    const QPoint onLarge = menu.actionGeometry(large).center();
    QTest::mouseMove(&menu, onLarge);
    ASSERT_FALSE(highlighted.isEmpty());
    EXPECT_EQ(highlighted.last(), large);

    ASSERT_TRUE(clickVisible(&menu, onLarge));
    EXPECT_FALSE(sizes->isMenuOpen());
    EXPECT_EQ(sizes->titleOfSelectedItem(), QStringLiteral("Large"));
    ASSERT_EQ(sent("sizeChosen:"), 1);
    EXPECT_EQ(values("sizeChosen:").first().toInt(), 2);
    EXPECT_EQ(highlighted.last(), nullptr) << "closing leaves nothing highlighted";
}

TEST_F(PopUpButtonTest, CancellingTrackingClosesTheMenuWithoutAChoice)
{
    auto *sizes = outlet<PopUpButton>("sizePopUp");
    sizes->popUpMenu();
    ASSERT_TRUE(sizes->isMenuOpen());
    EXPECT_TRUE(sizes->isHighlighted());
    sizes->cancelTracking();
    EXPECT_FALSE(sizes->isMenuOpen());
    EXPECT_FALSE(sizes->isHighlighted());
    EXPECT_EQ(sizes->titleOfSelectedItem(), QStringLiteral("Medium"));
    EXPECT_EQ(sent("sizeChosen:"), 0);
}

TEST_F(PopUpButtonTest, APullDownKeepsItsTitleAndReportsTheChosenItem)
{
    PopUpButton actions(true);
    actions.setTitle(QStringLiteral("Actions"));
    actions.addItemsWithTitles({"Copy", "Paste"});
    EXPECT_EQ(actions.selectedItem(), nullptr) << "a pull-down selects nothing";
    int clicks = 0;
    QObject::connect(&actions, &Button::clicked, [&] { ++clicks; });
    actions.menu().actions().at(1)->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(actions.lastChosenItem(), actions.itemAtIndex(1));
    EXPECT_EQ(actions.title(), QStringLiteral("Actions"));
    actions.setTitle(QStringLiteral("More"));
    EXPECT_EQ(actions.title(), QStringLiteral("More"));
    EXPECT_EQ(actions.numberOfItems(), 2) << "a pull-down's title adds no item";
}

TEST_F(PopUpButtonTest, AnItemMayShowAViewOfItsOwn)
{
    PopUpButton button;
    auto *view = new QLabel(QStringLiteral("picture"));
    QAction *item = button.addItemWithView(QStringLiteral("Picture"), view);
    EXPECT_EQ(button.indexOfItem(item), 0);
    EXPECT_EQ(button.titleOfSelectedItem(), QStringLiteral("Picture"));
    QList<QAction *> highlighted;
    QObject::connect(&button, &PopUpButton::willHighlightItem, [&](QAction *under) { highlighted.append(under); });
    button.popUpMenu();
    EXPECT_EQ(view->parentWidget(), &button.menu()) << "the view is shown in the menu";
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(view, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    button.cancelTracking();
    ASSERT_GE(highlighted.size(), 2);
    EXPECT_EQ(highlighted[0], item) << "the pointer over the view highlights its item";
    EXPECT_EQ(highlighted[1], nullptr);
}

TEST_F(PopUpButtonTest, StyledTitlesDrawEachRunInItsColourAndIndentWithTheirLevel)
{
    PopUpButton button;
    QAction *item = button.addItemWithStyledTitle(
        {{QStringLiteral("Gaussian "), std::nullopt, std::nullopt},
         {QStringLiteral("Blur & Co"), std::nullopt, QColor(Qt::lightGray)}});
    EXPECT_EQ(item->text(), QStringLiteral("Gaussian Blur & Co"));
    EXPECT_EQ(button.titleOfSelectedItem(), QStringLiteral("Gaussian Blur & Co"));
    auto *label = button.menu().findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QColor(Qt::lightGray).name(QColor::HexArgb)));
    EXPECT_TRUE(label->text().contains(QStringLiteral("Blur &amp; Co"))) << "run text is not read as markup";
    const int left = label->contentsMargins().left();
    PopUpButton::setIndentationLevel(item, 2);
    EXPECT_EQ(label->contentsMargins().left(), left + 24);
    PopUpButton::setIndentationLevel(item, 1);
    EXPECT_EQ(label->contentsMargins().left(), left + 12);
}
