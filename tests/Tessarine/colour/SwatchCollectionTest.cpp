#include "Tessarine/colour/NSColor+Name.h"
#include "Tessarine/colour/VXColorCollectionViewController.h"
#include "Tessarine/colour/VXColorItemView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::Color;
using platform::foundation::UserDefaults;

namespace {

Color grey(double level)
{
    return Color::calibratedRGB(level, level, level, 1);
}

// Hands out the colour it is told to, and records the swatches clicked.
struct Owner : VXColorCollectionViewControllerDelegate {
    void controllerDidSelect(VXColorCollectionViewController *, const Color &color) override { selected.append(color); }
    std::optional<Color> colorForController(VXColorCollectionViewController *) override { return next; }
    std::optional<Color> next;
    QList<Color> selected;
};

// A grid 95 points wide (four cells a row) in a shown window, saving under a key of its own.
class SwatchCollectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid = new platform::appkit::View(&window);
        grid->setGeometry(0, 0, 95, 20);
        window.resize(120, 100);
        window.show();
        controller.setDelegate(&owner);
        controller.setCollectionView(grid);
    }
    void TearDown() override { UserDefaults::standard().setObject({}, key); }

    void store(const QVariantList &list) { UserDefaults::standard().setObject(list, key); }
    QStringList stored() const { return UserDefaults::standard().stringArrayForKey(key); }
    void settle() { QCoreApplication::processEvents(); QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    const QString key = QStringLiteral("SwatchTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QWidget window;
    platform::appkit::View *grid = nullptr;
    Owner owner;
    VXColorCollectionViewController controller;
};

TEST_F(SwatchCollectionTest, EmptyListShowsTheAddCellInOneRow)
{
    controller.setSaveKey(key);
    ASSERT_EQ(controller.cells().size(), 1);
    EXPECT_FALSE(controller.cells()[0]->color());
    EXPECT_EQ(controller.minRowsVisible(), 1);
    EXPECT_EQ(grid->height(), 20);
}

TEST_F(SwatchCollectionTest, AddCellAppendsTheOwnersColourOrNothing)
{
    controller.setSaveKey(key);
    QTest::mouseClick(controller.cells().last(), Qt::LeftButton);
    EXPECT_TRUE(controller.colors().isEmpty());
    owner.next = Color::calibratedRGB(1, 0, 0, 1);
    QTest::mouseClick(controller.cells().last(), Qt::LeftButton);
    settle();
    EXPECT_EQ(controller.colors().size(), 1);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("1.0 0.0 0.0 1.0")});
    ASSERT_EQ(controller.cells().size(), 2);
    QTest::mouseClick(controller.cells().first(), Qt::LeftButton);
    EXPECT_EQ(owner.selected, QList<Color>{Color::calibratedRGB(1, 0, 0, 1)});
}

TEST_F(SwatchCollectionTest, DragReordersInGridAndDefaults)
{
    store({QStringLiteral("0.1 0.1 0.1 1.0"), QStringLiteral("0.2 0.2 0.2 1.0"), QStringLiteral("0.3 0.3 0.3 1.0")});
    controller.setSaveKey(key);
    // Press on the first swatch, drag it onto the add cell after the third, release there.
    VXColorItemView *first = controller.cells()[0];
    const QPoint target = first->mapFrom(grid, controller.cells()[3]->geometry().center());
    QTest::mousePress(first, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(first, QPoint(30, 10));
    QTest::mouseMove(first, target);
    QTest::mouseRelease(first, Qt::LeftButton, {}, target);
    settle();
    EXPECT_EQ(controller.colors(), (QList<Color>{grey(0.2), grey(0.3), grey(0.1)}));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("0.2 0.2 0.2 1.0"), QStringLiteral("0.3 0.3 0.3 1.0"),
                                     QStringLiteral("0.1 0.1 0.1 1.0")}));
    EXPECT_EQ(controller.cells()[2]->color(), grey(0.1));
    EXPECT_FALSE(controller.beginDrag(3));  // the add cell stays put
}

TEST_F(SwatchCollectionTest, ForeignDropIsRefused)
{
    store({QStringLiteral("0.1 0.1 0.1 1.0")});
    controller.setSaveKey(key);
    EXPECT_FALSE(controller.acceptDrop(0));
    EXPECT_EQ(controller.colors().size(), 1);
}

TEST_F(SwatchCollectionTest, RowsFollowTheCount)
{
    struct Case {
        int swatches;
        int width;
        int rows;
    };
    for (const Case c : {Case{7, 95, 2}, Case{20, 95, 3}, Case{2, 10, 3}, Case{0, 10, 1}}) {
        QVariantList list;
        for (int i = 0; i < c.swatches; ++i)
            list.append(QStringLiteral("0.5 0.5 0.5 1.0"));
        store(list);
        grid->resize(c.width, grid->height());
        controller.setSaveKey(key);
        EXPECT_EQ(controller.minRowsVisible(), c.rows) << c.swatches << " in " << c.width;
        EXPECT_EQ(grid->height(), 25 * c.rows - 5);
    }
}

TEST_F(SwatchCollectionTest, ListWithANumberIsIgnoredWhole)
{
    store({QStringLiteral("0.1 0.1 0.1 1.0")});
    controller.setSaveKey(key);
    store({QStringLiteral("0.2 0.2 0.2 1.0"), 3});
    controller.forceReloadColors();
    EXPECT_EQ(controller.colors(), QList<Color>{grey(0.1)});
}

TEST_F(SwatchCollectionTest, DeleteLeavesOtherGridsUntilTheyReload)
{
    store({QStringLiteral("0.1 0.1 0.1 1.0"), QStringLiteral("0.2 0.2 0.2 1.0")});
    controller.setSaveKey(key);
    VXColorCollectionViewController other;
    other.setSaveKey(key);
    controller.cells()[0]->deleteColor();
    settle();
    EXPECT_EQ(controller.colors(), QList<Color>{grey(0.2)});
    EXPECT_EQ(other.colors().size(), 2);
    platform::foundation::NotificationCenter::defaultCenter().post(VXColorCollectionViewController::reloadColorsNotification);
    EXPECT_EQ(other.colors(), QList<Color>{grey(0.2)});
}

}  // namespace
