#include "ControlsFixture.h"

#include "platform/appkit/ColourPanel.h"
#include "platform/controls/ColorWell.h"

#include <QTest>

using namespace platform::controls;
using platform::appkit::ColourPanel::shared;

using ColorWellTest = ControlsFixture;

TEST_F(ColorWellTest, OneWellAtATimeReceivesThePanelsColours)
{
    auto *tint = outlet<ColorWell>("tintWell");
    auto *shadow = outlet<ColorWell>("shadowWell");
    EXPECT_EQ(tint->colour(), QColor(10, 20, 200));

    QTest::mouseClick(tint, Qt::LeftButton, {}, tint->rect().center());
    ASSERT_TRUE(tint->isActive());
    EXPECT_EQ(shared().currentColor(), QColor(10, 20, 200)) << "the panel shows the well's colour";
    EXPECT_FALSE(shared().testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(sent("tintChanged:"), 0) << "showing the colour is no change";

    shared().setCurrentColor(QColor(255, 0, 0, 100));
    EXPECT_EQ(tint->colour(), QColor(255, 0, 0)) << "a well without alpha takes the colour opaque";
    EXPECT_EQ(sent("tintChanged:"), 1);

    QTest::mouseClick(shadow, Qt::LeftButton, {}, shadow->rect().center());
    EXPECT_FALSE(tint->isActive());
    EXPECT_EQ(ColorWell::activeWell(), shadow);
    EXPECT_TRUE(shared().testOption(QColorDialog::ShowAlphaChannel));
    shared().setCurrentColor(QColor(0, 0, 0, 100));
    EXPECT_EQ(shadow->colour(), QColor(0, 0, 0, 100));
    EXPECT_EQ(tint->colour(), QColor(255, 0, 0)) << "the inactive well keeps its colour";
    ASSERT_GE(sent("shadowChanged:"), 1) << "the panel may pass through the colour before its alpha";
    EXPECT_EQ(values("shadowChanged:").last().value<QColor>(), QColor(0, 0, 0, 100));
    EXPECT_EQ(sent("tintChanged:"), 1);

    shared().reject();
    EXPECT_EQ(ColorWell::activeWell(), nullptr) << "closing the panel ends the active well";
}

TEST_F(ColorWellTest, AWellThatIsNotContinuousSendsOnceWhenItStopsBeingActive)
{
    auto *tint = outlet<ColorWell>("tintWell");
    tint->setContinuous(false);
    tint->activate();
    shared().setCurrentColor(QColor(1, 2, 3));
    shared().setCurrentColor(QColor(4, 5, 6));
    EXPECT_EQ(sent("tintChanged:"), 0);
    tint->deactivate();
    ASSERT_EQ(sent("tintChanged:"), 1);
    EXPECT_EQ(values("tintChanged:").first().value<QColor>(), QColor(4, 5, 6));
    tint->activate();
    tint->deactivate();
    EXPECT_EQ(sent("tintChanged:"), 1) << "no change, no action";
}
