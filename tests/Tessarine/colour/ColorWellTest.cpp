#include "Tessarine/colour/VXColorWell.h"
#include "ColourPickerFixtures.h"

#include "platform/appkit/ColourPanel.h"
#include "platform/imaging/QColorBridge.h"

#include <QColorDialog>
#include <QTest>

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
