#include "ColorControlsFixture.h"

#include "support/VisibleClick.h"

#include "Tessarine/controls/VXColorHelpButton.h"
#include "Tessarine/controls/VXColorPopUpButton.h"
#include "Tessarine/controls/VXColorSymbolButton.h"
#include "Tessarine/controls/VXColorTextField.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QTest>

#include <cmath>

using namespace Tessarine;

namespace {

void expectNearRgb(const QColor &seen, const QColor &wanted, const char *what)
{
    EXPECT_NEAR(seen.red(), wanted.red(), 3) << what;
    EXPECT_NEAR(seen.green(), wanted.green(), 3) << what;
    EXPECT_NEAR(seen.blue(), wanted.blue(), 3) << what;
}

}  // namespace

using VXColorPopUpButtonTest = ColorControlsFixture;

TEST_F(VXColorPopUpButtonTest, ColoursAndIntrinsicWidth)
{
    auto *popUp = outlet<VXColorPopUpButton>("sizePopUp");
    EXPECT_EQ(popUp->titleColor(), named("controlText"));
    popUp->setColor(QColor(Qt::red));
    EXPECT_EQ(popUp->titleColor(), QColor(Qt::red));
    popUp->setEnabled(false);
    EXPECT_EQ(popUp->titleColor(), named("disabledControlUI")) << "the colour is ignored while disabled";
    popUp->setEnabled(true);
    popUp->setColor(std::nullopt);
    popUp->setInverted(true);
    EXPECT_EQ(popUp->titleColor(), named("selectedControlText"));
    popUp->setInverted(false);

    // The widest item, rounded up to whole points, plus the insets 10 and 26, whichever item is
    // selected; an assigned title wider than every item widens it.
    const QStringList items = popUp->itemTitles();
    popUp->removeAllItems();
    popUp->setAttributedTitle(platform::controls::StyledText{QString(), popUp->titleFont(), Qt::black});
    EXPECT_EQ(popUp->intrinsicContentSize().width(), 36) << "nothing but the insets";
    popUp->addItemsWithTitles(items);
    popUp->selectItemAtIndex(0);
    const double widthWithItems = popUp->intrinsicContentSize().width();
    EXPECT_GT(widthWithItems, 36);
    EXPECT_EQ(widthWithItems, std::round(widthWithItems)) << "whole points";
    popUp->selectItemAtIndex(int(items.size()) - 1);
    EXPECT_EQ(popUp->intrinsicContentSize().width(), widthWithItems);
    popUp->setAttributedTitle(platform::controls::StyledText{items.join(QStringLiteral(" and ")), popUp->titleFont(), Qt::black});
    EXPECT_GT(popUp->intrinsicContentSize().width(), widthWithItems);
    popUp->setAttributedTitle(std::nullopt);
    popUp->selectItemAtIndex(0);

    // The face in the accent, the symbol in the control background.
    popUp->setTitle(popUp->itemTitles().at(0));
    const QImage image = rendered(popUp);
    expectNearRgb(image.pixelColor(int(popUp->width() - 40), 3), named("controlAccent"), "face");
    const QPointF symbolMiddle = popUp->symbolRect().center();
    expectNearRgb(image.pixelColor(int(symbolMiddle.x()), int(popUp->symbolRect().top()) + 1), named("controlBackground"),
               "symbol");
}

TEST_F(VXColorPopUpButtonTest, TranslatesItemsFromMenuAndKeepsTheSelection)
{
    load({QStringLiteral("de")});
    auto *popUp = outlet<VXColorPopUpButton>("sizePopUp");
    EXPECT_EQ(popUp->itemTitles(), (QStringList{"Klein", "Groß", "Unlisted"}));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 1);
    EXPECT_EQ(popUp->toolTip(), QStringLiteral("Hilfe"));
    EXPECT_EQ(outlet<VXColorHelpButton>("helpButton")->toolTip(), QStringLiteral("Hilfe"));
    auto *field = outlet<VXColorTextField>("nameField");
    EXPECT_EQ(field->placeholderString(), QStringLiteral("Sichern"));
    EXPECT_EQ(field->stringValue(), QStringLiteral("Fertig"));
}

// In German a pop-up shows its items from the "Menu" tables and its tool tip from "Controls", but
// one that its interface file marks as localized keeps the texts the file gives it. A person opens
// each pop-up's menu, reads the items there and chooses the first.
TEST_F(VXColorPopUpButtonTest, APopUpMarkedLocalizedKeepsItsItemsAndToolTip)
{
    load({QStringLiteral("de")});
    struct Case {
        const char *name;
        const char *action;
        QStringList items;
        QString toolTip;
    };
    const Case cases[] = {
        {"sizePopUp", "sizeChosen:", {"Klein", "Groß", "Unlisted"}, QStringLiteral("Hilfe")},
        {"keptPopUp", "keptChosen:", {"Small", "Large", "Unlisted"}, QStringLiteral("Help")},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        auto *popUp = outlet<VXColorPopUpButton>(test.name);
        ASSERT_TRUE(popUp);
        EXPECT_EQ(popUp->toolTip(), test.toolTip);
        ASSERT_TRUE(clickVisible(popUp));
        ASSERT_TRUE(popUp->isMenuOpen());
        QMenu &menu = popUp->menu();
        QStringList shown;
        for (QAction *item : menu.actions())
            shown.append(item->text());
        EXPECT_EQ(shown, test.items);
        ASSERT_TRUE(clickVisible(&menu, menu.actionGeometry(menu.actions().first()).center()));
        EXPECT_EQ(popUp->titleOfSelectedItem(), test.items.first());
        EXPECT_EQ(sent(test.action), 1);
    }
}

// A title too long for the button is elided where the button's line break mode says: the head
// keeps the title's end in sight, the tail its beginning.
TEST_F(VXColorPopUpButtonTest, ALongTitleIsElidedByTheLineBreakMode)
{
    using Mode = platform::controls::Button::LineBreakMode;
    auto *popUp = outlet<VXColorPopUpButton>("sizePopUp");
    popUp->addItemsWithTitles({QStringLiteral("An extraordinarily long choice of size for a small button")});
    popUp->selectItemAtIndex(popUp->numberOfItems() - 1);
    QList<QImage> drawn;
    for (Mode mode : {Mode::TruncatingTail, Mode::TruncatingHead, Mode::TruncatingMiddle, Mode::TruncatingTail}) {
        popUp->setLineBreakMode(mode);
        drawn.append(rendered(popUp));
    }
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_NE(drawn[0], drawn[2]);
    EXPECT_NE(drawn[1], drawn[2]);
    EXPECT_EQ(drawn[0], drawn[3]) << "the same mode draws the same";
}

using VXColorSymbolButtonTest = ColorControlsFixture;

TEST_F(VXColorSymbolButtonTest, FillByStateAndComposition)
{
    auto *symbol = outlet<VXColorSymbolButton>("symbolButton");
    EXPECT_EQ(symbol->intrinsicContentSize(), QSizeF(0, 0));
    EXPECT_EQ(symbol->colorCompositionRaw(), 2u);
    EXPECT_FALSE(symbol->colorComposition());
    EXPECT_EQ(symbol->fillColor(), named("controlAccent"));
    symbol->setUseSecondaryAccent(true);
    EXPECT_EQ(symbol->fillColor(), named("secondaryUIAccent"));
    symbol->setHighlighted(true);
    EXPECT_EQ(symbol->fillColor(), named("selectedSecondaryUIAccent"));
    symbol->setColor(QColor(Qt::red));
    EXPECT_NEAR(symbol->fillColor().alphaF(), 0.7, 0.01);
    symbol->setHighlighted(false);
    symbol->setEnabled(false);
    EXPECT_EQ(symbol->fillColor(), named("disabledControlUI"));
    symbol->setEnabled(true);

    // Mask only: the blue image shows red; with source-over written, the colour over the image.
    QImage blue(20, 20, QImage::Format_ARGB32_Premultiplied);
    blue.fill(Qt::blue);
    symbol->setImage(blue);
    EXPECT_EQ(symbol->intrinsicContentSize(), QSizeF(20, 20));
    expectNearRgb(rendered(symbol).pixelColor(10, 10), Qt::red, "mask only");
    symbol->setColorCompositionRaw(2);
    ASSERT_TRUE(symbol->colorComposition());
    EXPECT_EQ(*symbol->colorComposition(), CompositingOperation::sourceOver);
    symbol->setColor(QColor(255, 0, 0, 128));
    const QColor composed = rendered(symbol).pixelColor(10, 10);
    EXPECT_GT(composed.blue(), 100);
    EXPECT_GT(composed.red(), 100);
}

TEST_F(VXColorSymbolButtonTest, HelpButtonsKeepTheirImageSize)
{
    auto *help = outlet<VXColorHelpButton>("helpButton");
    EXPECT_EQ(help->intrinsicContentSize(), QSizeF(21, 21));
    const QImage image = rendered(help);
    // 30 × 30 bounds: the 21-point image sits at the lower left.
    EXPECT_EQ(image.pixelColor(25, 15).alpha(), 0);
    EXPECT_GT(image.pixelColor(3, 19).alpha(), 0);
    EXPECT_EQ(image.pixelColor(3, 3).alpha(), 0);
    expectNearRgb(image.pixelColor(10, 27), named("controlAccent"), "face");
}

TEST_F(VXColorSymbolButtonTest, TextFieldsKeepTheirTextColourAndTakeTyping)
{
    auto *field = outlet<VXColorTextField>("nameField");
    field->setStringValue(QString());
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Tessa"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(field->stringValue(), QStringLiteral("Tessa"));
    field->setEnabled(false);
    EXPECT_EQ(field->textColour(), named("controlText"));
    expectNearRgb(rendered(field).pixelColor(80, 0), named("disabledControlUI"), "disabled frame");

    QVXPalette dark(std::nullopt, std::nullopt);
    field->setPalette(&dark);
    dark.setMode(QVXPalette::Mode::dark);
    EXPECT_EQ(field->textColour(), named("controlText", dark));
    field->setPalette(nullptr);
}
