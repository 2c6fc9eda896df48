/*
 * Checks the warnings that the colour grid and the gradient picker write to the log. Each entry
 * pairs a label and a small scenario with the lines expected from it, and expectLogLines is given
 * the whole table.
 */
#include "Tessarine/colour/VXColorCollectionViewController.h"
#include "Tessarine/colour/VXGradientPicker.h"

#include "platform/appkit/View.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LogLines.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::Color;
using platform::foundation::UserDefaults;

namespace {

// Each line reads exactly as written, through the program's log: one "Warning: " at the front.
TEST(ColourLogLines, EachLoggerWritesItsExactLine)
{
    testsupport::expectLogLines({
        {"swatch drop from elsewhere",
         [] {
             VXColorCollectionViewController grid;
             // No beginDrag came first, so the grid knows no source for the drop and refuses it.
             grid.acceptDrop(0);
         },
         {"Warning: Cannot drag color as it comes from different Color list"}},
        {"swatch moved past the end",
         [] {
             platform::appkit::View view;
             VXColorCollectionViewController grid;
             grid.setCollectionView(&view);
             const QString key = QStringLiteral("ColourLogLinesTest");
             // One stored colour gives the "num of colors 1" of the message; index 7 lies well
             // past it.
             UserDefaults::standard().setObject(QVariantList{QStringLiteral("0.5 0.5 0.5 1.0")}, key);
             grid.setSaveKey(key);
             // Cleared once the grid has loaded its colour, so nothing stays behind in the user
             // defaults.
             UserDefaults::standard().setObject({}, key);
             grid.beginDrag(0);
             grid.acceptDrop(7);
         },
         {"Warning: Could not move color (num of colors 1) from 0 to 7 "}},
        {"gradient editor",
         [] { VXGradientPicker().addColor(Color::calibratedWhite(0, 1), 1.25); },
         {"Warning: Trying to add color to gradient at 1.25"}},
    });
}

}  // namespace
