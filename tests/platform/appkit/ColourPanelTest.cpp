#include "platform/appkit/ColourPanel.h"

#include "support/ColourPanelParts.h"
#include "support/VisibleClick.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::Color;
namespace ColourPanel = platform::appkit::ColourPanel;

// The panel works in 8 bits a component: what it shows comes back as the device colour of the
// nearest step, alpha included.
TEST(ColourPanel, ShowsOurColourAndAnswersWithADeviceColour)
{
    ColourPanel::orderFront(Color::calibratedRGB(1, 0.5, 0, 0.25));
    EXPECT_EQ(Color::deviceRGB(1, 128.0 / 255, 0, 64.0 / 255), ColourPanel::currentColour());
    ColourPanel::shared().hide();
}

namespace {

// Run once with the panel continuous and once not.
class ColourPanelChoicesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ColourPanel::orderFront(QColor(128, 128, 128));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ColourPanel::shared()));
        ColourPanel::choices().setContinuous(GetParam());
    }
    void TearDown() override
    {
        ColourPanel::choices().setContinuous(true);
        ColourPanel::shared().hide();
    }
};

}  // namespace

// A drag in the colour field is told at every step while the panel is continuous, else once
// with the colour shown at the release; a click on a basic colour is told at once either way.
TEST_P(ColourPanelChoicesTest, ADragIsToldAsTheContinuousFlagSays)
{
    QSignalSpy chosen(&ColourPanel::choices(), &platform::appkit::ColourPanelChoices::chosen);
    QWidget *field = ColourPanelParts::colourField();
    QList<int> toldWhileHeld;
    ASSERT_TRUE(dragVisible(field, QPoint(20, 20), QPoint(150, 120), 4, {},
                            [&](int) { toldWhileHeld.append(int(chosen.size())); }));
    if (GetParam()) {
        EXPECT_EQ(toldWhileHeld, (QList<int>{2, 3, 4, 5})) << "the press and every move";
    } else {
        EXPECT_EQ(toldWhileHeld, (QList<int>{0, 0, 0, 0})) << "nothing while the button is down";
        EXPECT_EQ(chosen.size(), 1) << "once, at the release";
    }
    ASSERT_FALSE(chosen.isEmpty());
    const QColor dragged = ColourPanel::shared().currentColor();
    EXPECT_NE(dragged, QColor(128, 128, 128));
    EXPECT_EQ(chosen.last().first().value<QColor>(), dragged) << "the colour the drag ended on";

    chosen.clear();
    QWidget *swatches = ColourPanelParts::basicColours();
    ASSERT_TRUE(clickVisible(swatches, QPoint(14, 12)));
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_NE(ColourPanel::shared().currentColor(), dragged);
    EXPECT_EQ(chosen.last().first().value<QColor>(), ColourPanel::shared().currentColor());
}

INSTANTIATE_TEST_SUITE_P(Modes, ColourPanelChoicesTest, ::testing::Bool(),
                         [](const auto &info) { return std::string(info.param ? "Continuous" : "AtTheRelease"); });
