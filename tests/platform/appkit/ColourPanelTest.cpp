#include "platform/appkit/ColourPanel.h"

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
