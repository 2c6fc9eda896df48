#include "Tessarine/colour/NSColor+Name.h"
#include "Tessarine/colour/VXColorCollectionViewController.h"
#include "Tessarine/colour/VXColorCollectionViewItem.h"
#include "Tessarine/colour/VXColorItemView.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/controls/Animator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QColorSpace>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>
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

TEST_F(SwatchCollectionTest, MovedAndFollowingCellsSlideToTheirPlaces)
{
    using platform::controls::Animator;
    store({QStringLiteral("0.1 0.1 0.1 1.0"), QStringLiteral("0.2 0.2 0.2 1.0"), QStringLiteral("0.3 0.3 0.3 1.0")});
    controller.setSaveKey(key);
    ASSERT_TRUE(controller.beginDrag(2));
    ASSERT_TRUE(controller.acceptDrop(0));
    controller.endDrag();
    // The third swatch went first: every swatch moved, the add cell stayed.
    QList<VXColorItemView *> cells = controller.cells();
    ASSERT_EQ(cells.size(), 4);
    for (int index = 0; index < 3; ++index) {
        EXPECT_TRUE(Animator::isAnimating(cells[index])) << index;
        EXPECT_EQ(Animator::targetFrame(cells[index]), QRectF(25 * index, 0, 20, 20)) << index;
    }
    EXPECT_FALSE(Animator::isAnimating(cells[3]));

    // Deleting the first: the cells after it, the add cell too, slide one place back.
    cells[0]->deleteColor();
    cells = controller.cells();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(controller.colors(), (QList<Color>{grey(0.1), grey(0.2)}));
    for (int index = 0; index < 3; ++index) {
        EXPECT_TRUE(Animator::isAnimating(cells[index])) << index;
        EXPECT_EQ(Animator::targetFrame(cells[index]), QRectF(25 * index, 0, 20, 20)) << index;
    }
}

TEST_F(SwatchCollectionTest, ForeignDropIsRefused)
{
    store({QStringLiteral("0.1 0.1 0.1 1.0")});
    controller.setSaveKey(key);
    EXPECT_FALSE(controller.acceptDrop(0));
    EXPECT_EQ(controller.colors().size(), 1);
}

// Sends a drag entering the grid and its drop on the first cell; answers whether the drop was taken.
bool dropOnFirstCell(QWidget *grid, QMimeData *data)
{
    const QPoint point(10, 10);
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &enter);
    QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &drop);
    return drop.isAccepted();
}

TEST_F(SwatchCollectionTest, DropsFromTheDesktopOrAnotherGridAreRefusedWithAWarning)
{
    store({QStringLiteral("0.1 0.1 0.1 1.0"), QStringLiteral("0.2 0.2 0.2 1.0")});
    controller.setSaveKey(key);
    // Another grid's swatch, as its drag carries it.
    VXColorCollectionViewController other;
    platform::appkit::View otherGrid(&window);
    otherGrid.setGeometry(0, 50, 95, 20);
    other.setCollectionView(&otherGrid);
    other.setSaveKey(key);
    std::unique_ptr<QMimeData> swatch(other.pasteboardWriter(1));
    ASSERT_TRUE(swatch);
    EXPECT_EQ(platform::appkit::Pasteboard(swatch.get()).propertyList(VXColorCollectionViewController::dragType),
              QVariant(QStringLiteral("0.2 0.2 0.2 1.0")));
    EXPECT_FALSE(other.pasteboardWriter(2));  // the add cell carries nothing

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/photo.jpg"))});
    for (QMimeData *data : {swatch.get(), &file}) {
        platform::foundation::LogCapture log;
        EXPECT_FALSE(dropOnFirstCell(grid, data));
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Warning: Cannot drag color as it comes from different Color list")});
        EXPECT_EQ(controller.colors(), (QList<Color>{grey(0.1), grey(0.2)}));
    }
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(SwatchCollectionTest, CellsComeFromTheirInterfaceFileAndFollowTheirColour)
{
    ASSERT_TRUE(platform::foundation::Bundle::main().pathForResource(QStringLiteral("VXColorCollectionViewItem"),
                                                                     QStringLiteral("ui"), QStringLiteral("interfaces")));
    VXColorCollectionViewItem item;
    item.setRepresentedObject(grey(0.4));
    VXColorItemView *cell = item.itemView();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->size(), QSize(20, 20));
    EXPECT_EQ(cell->color(), grey(0.4));
    item.setRepresentedObject(std::nullopt);
    EXPECT_FALSE(cell->color());

    // A Delete from the cell's view reaches the grid's controller only when the cell lies in a grid.
    int posted = 0;
    auto &center = platform::foundation::NotificationCenter::defaultCenter();
    const auto token = center.addObserver(VXColorCollectionViewItem::deleteColorNotification, {},
                                          [&](const platform::foundation::Notification &notification) {
                                              ++posted;
                                              EXPECT_EQ(notification.object(), grid);
                                              EXPECT_EQ(notification.userInfo().value(QStringLiteral("Item")).value<QObject *>(), &item);
                                          });
    cell->deleteColor();
    item.setCollectionView(grid);
    cell->deleteColor();
    center.removeObserver(token);
    EXPECT_EQ(posted, 1);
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

TEST(ColourProfileTest, TheWellsProfileIsQtsSRGB)
{
    const auto path = platform::foundation::Bundle::main().pathForResource(QStringLiteral("sRGB"), QStringLiteral("icc"));
    ASSERT_TRUE(path);
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QColorSpace space = QColorSpace::fromIccProfile(file.readAll());
    ASSERT_TRUE(space.isValid());
    EXPECT_EQ(space, QColorSpace(QColorSpace::SRgb));
}

}  // namespace
