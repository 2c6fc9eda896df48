#include "ColorControlsFixture.h"

#include "Tessarine/controls/VXColorLabel.h"
#include "Tessarine/controls/VXFixedImagePopUpButtonCell.h"
#include "Tessarine/controls/VXPaddedButtonCell.h"
#include "Tessarine/controls/VXPlainButton.h"
#include "Tessarine/controls/VXPlainButtonCell.h"

#include "platform/controls/PopUpButton.h"
#include "platform/imaging/QColorBridge.h"

using namespace Tessarine;

using VXColorLabelTest = ColorControlsFixture;

TEST_F(VXColorLabelTest, ColourRulesApplyAtOnce)
{
    VXColorLabel label;
    EXPECT_EQ(label.textColour(), named("label"));
    label.setColor(QColor(Qt::white));
    EXPECT_EQ(label.textColour(), QColor(Qt::white));
    label.setColorName(QStringLiteral("controlAccent"));
    EXPECT_EQ(label.textColour(), QColor(Qt::white)) << "an explicit colour wins";
    label.setColor(std::nullopt);
    EXPECT_EQ(label.textColour(), named("controlAccent"));
    label.setColorName(std::nullopt);

    struct Case {
        int level;
        bool ui;
        const char *name;
    } cases[] = {{0, false, "label"}, {1, false, "secondaryLabel"}, {2, true, "tertiaryUILabel"},
                 {3, false, "quaternaryLabel"}, {7, false, "quaternaryLabel"}, {-1, true, "quaternaryUILabel"}};
    for (const Case &c : cases) {
        label.setUseUIColor(c.ui);
        label.setLabelLevel(c.level);
        EXPECT_EQ(label.textColour(), named(c.name)) << c.level;
    }
}

TEST_F(VXColorLabelTest, FollowsItsPaletteFromCreation)
{
    QVXPalette palette(std::nullopt, std::nullopt);
    PaletteWindowView window;
    window.setPalette(&palette);
    auto *label = new VXColorLabel(&window);
    label->setLabelLevel(0);
    const QColor light = label->textColour();
    palette.setMode(QVXPalette::Mode::dark);
    EXPECT_EQ(label->textColour(), named("label", palette));
    EXPECT_NE(label->textColour(), light);
}

TEST_F(VXColorLabelTest, InterfaceLabelsTranslateTheirText)
{
    load({QStringLiteral("de")});
    auto *label = outlet<VXColorLabel>("levelLabel");
    EXPECT_EQ(label->stringValue(), QStringLiteral("Fertig"));
    EXPECT_EQ(label->textColour(), named("tertiaryLabel"));
}

using VXPlainButtonTest = ColorControlsFixture;

TEST_F(VXPlainButtonTest, KeepsItsCellDrawsNoBezelUntilAsked)
{
    auto *plain = outlet<VXPlainButton>("plainButton");
    ASSERT_NE(plain->plainCell(), nullptr) << "another cell class is refused";
    EXPECT_TRUE(plain->plainCell()->hideBezel());
    plain->setTitle(QString());
    EXPECT_EQ(rendered(plain).pixelColor(50, 12).alpha(), 0);
    plain->setHideBezel(false);
    EXPECT_FALSE(plain->plainCell()->hideBezel());
    const QImage outlined = rendered(plain);
    EXPECT_EQ(outlined.pixelColor(50, 12), QColor(Qt::white));
    const QColor edge = outlined.pixelColor(50, 0);
    EXPECT_LT(edge.red(), 200) << "the outline is drawn in the text colour";

    plain->setStyledTitle({QStringLiteral("Plain"), QFont(QStringLiteral("Serif"), 30), QColor(Qt::red)});
    const auto title = plain->plainCell()->attributedTitle();
    EXPECT_EQ(title.text, QStringLiteral("Plain"));
    EXPECT_EQ(title.font, std::nullopt);
    EXPECT_EQ(title.foregroundColour, QColor::fromRgbF(0.297f, 0.544f, 0.945f));
}

TEST_F(VXPlainButtonTest, PaddedCellsInsetTheInterior)
{
    auto *padded = outlet<platform::controls::Button>("paddedButton");
    auto *cell = qobject_cast<VXPaddedButtonCell *>(padded->cell());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->padding(), QMarginsF(8, 0, 0, 0));
    EXPECT_EQ(VXPaddedButtonCell::insetRect(QRectF(0, 0, 120, 28), cell->padding()), QRectF(8, 0, 112, 28));
    EXPECT_EQ(VXPaddedButtonCell::insetRect(QRectF(0, 0, 120, 28), QMarginsF(8, 2, 4, 3)), QRectF(8, 2, 108, 23));
}

TEST_F(VXPlainButtonTest, FixedImagePopUpCellsPutTheImageBeforeEveryTitle)
{
    auto *popUp = outlet<platform::controls::PopUpButton>("fixedImagePopUp");
    auto *cell = qobject_cast<VXFixedImagePopUpButtonCell *>(popUp->cell());
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->fixedImage());
    const QRectF frame(0, 0, 160, 26);
    // The 21-point image at the left inset, vertically centred; the title after it at full width.
    EXPECT_EQ(cell->fixedImageRect(frame), QRectF(8, 3, 21, 21));
    EXPECT_EQ(cell->titleRect(frame), QRectF(8 + 21 + 8, 0, 152, 26));
    cell->setFixedImage(std::nullopt);
    EXPECT_EQ(cell->titleRect(frame), QRectF(8, 0, 152, 26));
    EXPECT_TRUE(cell->fixedImageRect(frame).isEmpty());

    cell->setFixedImageNamed(QStringLiteral("ColorHelpButtonBackground"));
    const QColor normal = cell->templateColor();
    popUp->setHighlighted(true);
    EXPECT_NE(cell->templateColor(), normal);
    popUp->setHighlighted(false);
    popUp->selectItemAtIndex(1);
    const QColor drawn = rendered(popUp).pixelColor(18, 13);
    EXPECT_EQ(drawn.rgb(), normal.rgb()) << "the template image in the selected control text colour";
}
