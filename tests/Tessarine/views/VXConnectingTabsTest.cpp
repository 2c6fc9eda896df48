#include "ViewEvents.h"

#include "Tessarine/views/VXConnectingTabs.h"

#include "platform/appkit/ValueBinding.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using Tessarine::VXConnectingTabs;

namespace {

class ConnectingTabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabs.resize(300, 24);
        tabs.setTabNames({QStringLiteral("Photos"), QStringLiteral("Texts"), QStringLiteral("Effects")});
        tabs.setSelectedIndex(1);
        tabs.show();
    }
    void click(double x)
    {
        ViewEvents::press(&tabs, QPointF(x, 12));
        ViewEvents::release(&tabs, QPointF(x, 12));
    }
    VXConnectingTabs tabs;
};

TEST_F(ConnectingTabsTest, AClickSelectsTheTabUnderItClampedToTheStrip)
{
    struct Case {
        double x;
        qint64 selected;
    };
    const Case cases[] = {{20, 0}, {150, 1}, {299, 2}, {300, 2}, {-15, 0}};
    for (const Case &c : cases) {
        tabs.setSelectedIndex(1);
        click(c.x);
        EXPECT_EQ(tabs.selectedIndex(), c.selected) << c.x;
    }
}

TEST_F(ConnectingTabsTest, ADisabledTabTakesNoClickAndNothingIsWrittenBack)
{
    VXConnectingTabs model;  // stands for the bound object
    model.setSelectedIndex(1);
    ASSERT_NE(platform::appkit::ValueBinding::bindToModel(&tabs, "selectedIndex", &model, "selectedIndex"), nullptr);
    tabs.setDisabledTabs({2});
    QSignalSpy told(&tabs, &VXConnectingTabs::selectedIndexChanged);
    click(250);
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(model.selectedIndex(), 1);

    click(10);
    EXPECT_EQ(model.selectedIndex(), 0) << "written back through the binding";
    click(10);
    EXPECT_EQ(told.count(), 2) << "selecting the selected tab again is still announced";
}

TEST_F(ConnectingTabsTest, TheSelectedTabIsOpenAndTheOthersAreShaded)
{
    tabs.setRoundedTabs(true);
    const QImage drawn = tabs.grab().toImage();
    const QColor openGround = drawn.pixelColor(150, 20);
    const QColor shadedGround = drawn.pixelColor(50, 20);
    EXPECT_NE(openGround, shadedGround) << "the open tab paints no ground of its own";
    EXPECT_EQ(drawn.pixelColor(250, 20), shadedGround);

    tabs.setShowTopLine(true);
    const QImage lined = tabs.grab().toImage();
    EXPECT_NE(lined.pixelColor(50, 0), shadedGround) << "a line closes the unselected tabs at the top";
    EXPECT_EQ(lined.pixelColor(150, 0), openGround) << "but not the open one";
}

}  // namespace
