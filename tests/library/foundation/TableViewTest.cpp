#include "library/foundation/VXTableView.h"

#include "platform/appkit/ViewAppearance.h"

#include <gtest/gtest.h>

namespace {

using platform::appkit::Appearance;
using platform::appkit::ViewAppearance;

TEST(TableView, TheSelectionIsAQuarterDarkerInADarkLook)
{
    QWidget window;
    ViewAppearance::set(window, Appearance::Kind::light);
    auto *table = new VXTableView(&window);
    table->setSelectColorName(QStringLiteral("0.8 0.4 1 1"));
    EXPECT_NEAR(table->selectionColor().redF(), 0.8, 0.01);
    EXPECT_NEAR(table->selectionColor().greenF(), 0.4, 0.01);

    ViewAppearance::set(window, Appearance::Kind::dark);
    EXPECT_NEAR(table->selectColor().red(), 0.6, 1e-3);
    EXPECT_NEAR(table->selectColor().blue(), 0.75, 1e-3);
    EXPECT_NEAR(table->selectionColor().redF(), 0.6, 0.01) << "the drawn colour follows the look";

    ViewAppearance::set(window, Appearance::Kind::light);
    EXPECT_NEAR(table->selectionColor().redF(), 0.8, 0.01) << "the stored colour was kept";
}

}  // namespace
