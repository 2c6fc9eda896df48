/*
 * Checks the selection colour of a table and of a single row in light and dark looks: the table
 * darkens its colour in the dark look, while the row draws the one it was given.
 */
#include "library/browsers/VXTableRowView.h"
#include "library/browsers/VXTableView.h"

#include "platform/appkit/ViewAppearance.h"

#include <QPalette>

#include <gtest/gtest.h>

namespace {

using platform::appkit::Appearance;
using platform::appkit::ViewAppearance;

// In the dark look the red, green and blue parts are multiplied by 0.75: 0.8 becomes 0.6 and 1
// becomes 0.75. Going back to light must give 0.8 again, so the darkening is worked out from the
// stored colour and does not replace it.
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

TEST(TableRowView, ASelectedRowIsFilledWithTheColourAsSetInEveryLook)
{
    struct Case {
        Appearance::Kind look;
        bool selected;
    };
    for (const Case c : {Case{Appearance::Kind::light, true}, Case{Appearance::Kind::dark, true},
                         Case{Appearance::Kind::dark, false}}) {
        // Names the look in a failure message, since the same checks run for several cases.
        SCOPED_TRACE(static_cast<int>(c.look));
        QWidget window;
        window.resize(100, 20);
        ViewAppearance::set(window, c.look);
        auto *row = new VXTableRowView(&window);
        row->setGeometry(0, 0, 100, 20);
        row->setSelectColorName(QStringLiteral("0.8 0.4 1 1"));
        row->setSelected(c.selected);
        const QColor drawn = row->grab().toImage().pixelColor(50, 10);
        // A row that is not selected shows the base colour of its own palette, so the expected
        // value follows the look.
        const QColor expected = c.selected ? QColor::fromRgbF(0.8f, 0.4f, 1.0f) : row->palette().color(QPalette::Base);
        EXPECT_NEAR(drawn.redF(), expected.redF(), 0.01);
        EXPECT_NEAR(drawn.greenF(), expected.greenF(), 0.01);
        EXPECT_NEAR(drawn.blueF(), expected.blueF(), 0.01);
    }
}

}  // namespace
