#include "Tessarine/colour/VXColorWell.h"
#include "ColourPickerFixtures.h"

#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/colour/VXColorPickerController.h"
#include "Tessarine/colour/VXHSVColorPickerView.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/Popover.h"

#include "platform/appkit/ColourPanel.h"
#include "platform/imaging/QColorBridge.h"

#include <QColorDialog>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::Color;

namespace {

// Two wells without a colour profile in a shown window: both use the shared colour panel.
class ColorWellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = new VXColorWell(&window);
        first->setGeometry(0, 0, 40, 24);
        second = new VXColorWell(&window);
        second->setGeometry(50, 0, 40, 24);
        for (VXColorWell *well : {first, second}) {
            well->setTarget(&counter);
            well->setAction(QStringLiteral("changed:"));
        }
        window.resize(100, 30);
        window.show();
    }
    void TearDown() override
    {
        first->deactivate();
        second->deactivate();
    }

    QWidget window;
    VXColorWell *first = nullptr;
    VXColorWell *second = nullptr;
    ActionCounter counter;
};

TEST_F(ColorWellTest, ClicksHandThePanelOverAndKeepTheColour)
{
    const Color exact = Color::calibratedRGB(0.3, 0.1, 0.7, 1);
    first->setColor(exact);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(VXColorWell::panelOwner(), first);
    EXPECT_TRUE(first->isActive());
    // The panel's own colour (half-float) does not replace the exact one while it opens.
    EXPECT_EQ(first->color(), exact);

    second->setColor(Color::calibratedRGB(0, 1, 0, 1));
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_EQ(VXColorWell::panelOwner(), second);
    EXPECT_FALSE(first->isActive());
    EXPECT_EQ(platform::appkit::ColourPanel::shared().currentColor(), QColor(0, 255, 0));

    // A panel change reaches only the well that holds it.
    platform::appkit::ColourPanel::shared().setCurrentColor(Qt::blue);
    EXPECT_EQ(first->color(), exact);

    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_FALSE(VXColorWell::panelOwner());
}

TEST_F(ColorWellTest, OneActionPerSpecialColourChange)
{
    const QList<VXColorWell::SpecialColor> specials = {{1, QStringLiteral("Auto"), Color::calibratedWhite(0.5, 1), {}},
                                                       {2, QStringLiteral("Text"), Color::calibratedWhite(0, 1), {}}};
    first->setSpecialColors(specials);
    first->selectSpecialColor(specials[0]);
    first->selectSpecialColor(specials[0]);
    first->selectSpecialColor(specials[1]);
    first->selectSpecialColor(std::nullopt);
    first->selectSpecialColor(std::nullopt);
    EXPECT_EQ(counter.count, 3);
}

}  // namespace

namespace {

// A well with a colour profile placed by an interface file opens the picker popover of that
// profile above itself (at its top edge, the way the well's y axis points), a colour picked in
// the popover reaches it, and the popover closing at a press outside lets the well go.
TEST(ProfileColorWellTest, ClicksOpenThePopoverAboveTheWellAndClosingDeactivatesIt)
{
    registerColourClasses();
    platform::appkit::InterfaceLoader loader;
    std::unique_ptr<QWidget> window(loader.loadFile(qEnvironmentVariable("QUORVANTA_TEST_DATA") + QStringLiteral("/ProfileWell.ui")));
    ASSERT_TRUE(window);
    auto *well = window->findChild<VXColorWell *>(QStringLiteral("profileWell"));
    ASSERT_TRUE(well);
    EXPECT_EQ(well->iccProfileName(), QStringLiteral("sRGB"));
    ActionCounter counter;
    well->setTarget(&counter);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    well->setColor(Color::calibratedRGB(0.5, 0.5, 0.5, 1));

    QTest::mouseClick(well, Qt::LeftButton, {}, QPoint(20, 12));
    platform::controls::Popover *popover = well->colorPopOver();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(popover->isShown());
    EXPECT_FALSE(VXColorWell::panelOwner()) << "the shared colour panel is not involved";
    const QRect panel(popover->panel()->mapTo(window.get(), QPoint()), popover->panel()->size());
    const QRect wellFrame = well->geometry();
    EXPECT_LT(panel.bottom(), wellFrame.top()) << "above the well";
    EXPECT_NEAR(panel.center().x(), wellFrame.center().x(), 1);

    VXColorPickerController *picker = well->colorController();
    ASSERT_TRUE(picker);
    QTest::mouseClick(picker->hsvColorPicker(), Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_NEAR(platform::imaging::toQColor(well->color()).hsvHueF(), 0.75, 0.01);
    EXPECT_EQ(well->color(), picker->currentColor().withAlpha(well->color().alpha()));
    EXPECT_GT(counter.count, 0) << "the well sends its action";

    // A press outside the popover closes it; the well lets its controller and popover go.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(well->colorController(), nullptr);
    EXPECT_EQ(well->colorPopOver(), nullptr);
}

}  // namespace
