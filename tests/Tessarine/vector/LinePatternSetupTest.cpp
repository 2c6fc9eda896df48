/*
 * Checks filling a pop-up button from the shared line pattern catalogue, where each pattern
 * becomes an untitled item tagged with its index. The second test empties that shared catalogue
 * and restores it, as later users of the same object need its patterns.
 */
#include "Tessarine/vector/LinePatternSetup.h"
#include "Tessarine/vector/VXLinePatternCatalog.h"

#include "platform/controls/PopUpButton.h"

#include <gtest/gtest.h>

#include <QAction>

TEST(LinePatternSetupTest, OnePictureItemPerPatternOfTheSharedCatalogue)
{
    platform::controls::PopUpButton button;
    button.addItemWithTitle(QStringLiteral("left over"));
    Tessarine::VXLineSetupPatternButton(&button);
    // A repeated call must replace the items; appending would double the count.
    Tessarine::VXLineSetupPatternButton(&button);
    const int count = int(Tessarine::kVXSharedLinePatternCatalog().patterns().size());
    ASSERT_GT(count, 1);
    ASSERT_EQ(button.numberOfItems(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(platform::controls::PopUpButton::tag(button.itemAtIndex(i)), i);
        EXPECT_TRUE(button.itemAtIndex(i)->text().isEmpty());
    }
    Tessarine::VXLineSetupPatternButton(nullptr);
}

TEST(LinePatternSetupTest, AnEmptyCatalogueLeavesTheButtonEmpty)
{
    Tessarine::VXLinePatternCatalog &shared = Tessarine::kVXSharedLinePatternCatalog();
    const auto kept = shared.patterns();
    shared.setPatterns({});
    platform::controls::PopUpButton button;
    button.addItemWithTitle(QStringLiteral("left over"));
    Tessarine::VXLineSetupPatternButton(&button);
    EXPECT_EQ(button.numberOfItems(), 0);
    // EXPECT, unlike ASSERT, lets a failed check still reach this restore.
    shared.setPatterns(kept);
}
