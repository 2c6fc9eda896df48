/*
 * Checks a scrolling grid of image items: how it computes columns, places titled sections and
 * rows, and handles selection, removal, stored settings and scrolling. Each test adds sections
 * first, then items, and asks for a layout before it reads frames. Later tests use large grids of
 * image files to check that headers are read for items out of sight too, while pixels and title
 * pictures are held near the visible area alone. File results come through the event loop, so
 * frames recorded before it runs show the cells as first laid out.
 */
#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridViewController.h"
#include "library/browsers/VXGridViewDelegate.h"
#include "library/browsers/VXTitledView.h"
#include "library/browsers/VXViewClasses.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ScrollView.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using platform::foundation::UserDefaults;

namespace {

// Records the context of each item the grid reports. An invalid QVariant among the selections
// means that an item was deselected.
class GridRecorder : public QObject, public VXGridViewDelegate {
public:
    void gridViewSelectedItemWithContext(VXGridViewController *, const QVariant &context) override
    {
        selections.append(context);
    }
    void gridViewExecuteItemWithContext(VXGridViewController *, const QVariant &context) override
    {
        executed.append(context);
    }
    void gridViewRemoveItemWithContext(VXGridViewController *, const QVariant &context) override
    {
        removed.append(context);
    }

    QVariantList selections;
    QVariantList executed;
    QVariantList removed;
};

// A section background that reports a title 30 points high; the grid must leave that much room
// above the section's first row.
class TitledBackground : public QWidget, public VXTitledView {
public:
    QSizeF titleSize() const override { return {100, 30}; }
};

QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    return image;
}

class GridViewTest : public ::testing::Test {
protected:
    // Runs once before the first test, so that the view classes are registered by the time a
    // controller loads its interface file.
    static void SetUpTestSuite()
    {
        platform::controls::registerContainerClasses();
        registerFoundationViewClasses();
    }

    void SetUp() override
    {
        // The icon width is kept in the user defaults and picked up by new controllers. One left
        // by another test would change the column counts expected here.
        UserDefaults::standard().removeObject(VXGridViewController::iconWidthKey);
        window.resize(800, 600);
        grid = std::make_unique<VXGridViewController>();
        ASSERT_NE(grid->view(), nullptr) << "the interface file loads";
        grid->setGridParentView(&window);
        window.show();
        ASSERT_NE(grid->scrollView(), nullptr);
        ASSERT_NE(grid->container(), nullptr);
    }

    double scrollerWidth() const { return grid->scrollView()->verticalScroller()->width(); }

    // Items showing the files in turn, their index as context and sort tag.
    QList<VXGridItem *> addFileItems(const QStringList &paths, int count, const QSize &pixelSize, bool instant)
    {
        // Items go into the last section, so the caller must have added one; with none the index
        // would be -1.
        const int section = grid->sectionCount() - 1;
        QList<VXGridItem *> items;
        for (int i = 0; i < count; ++i) {
            auto *item = new VXGridItem(0);
            // Paths are reused in rotation: with three files, items 0, 3 and 6 show the first.
            EXPECT_TRUE(item->setImageFile(paths[i % paths.size()], pixelSize));
            item->setContext(i);
            item->setSortTag(i);
            grid->addGridItem(item, section, instant);
            items.append(item);
        }
        return items;
    }

    QWidget window;
    // Declared after the window and therefore destroyed before it, while the view it was placed in
    // still exists.
    std::unique_ptr<VXGridViewController> grid;
};

}  // namespace

TEST(GridColumnsTest, SpreadsTheFreeWidthBetweenTheColumns)
{
    struct Case {
        double scrollWidth;
        double scrollerWidth;
        QList<double> columns;
    };
    // Columns are 200 wide and the first starts at 5 + 15 = 20. At width 800 the step is 282.5, so
    // the third column runs from 585 to 785. At 1000 without a scroller four fit, with a step of
    // 256 2/3. A view of 150, narrower than a single column, still gets one.
    const Case cases[] = {
        {800, 15, {20, 302.5, 585}},
        {150, 15, {20}},
        {1000, 0, {20, 20 + 256.0 + 2 / 3.0, 20 + 513.0 + 1 / 3.0, 790}},
    };
    for (const Case &c : cases) {
        const auto layout = VXGridViewController::columnsFor(c.scrollWidth, c.scrollerWidth, {5, 35}, {15, 15}, 200);
        ASSERT_EQ(layout.count, c.columns.size()) << c.scrollWidth;
        for (int i = 0; i < layout.count; ++i)
            EXPECT_DOUBLE_EQ(layout.x(i), c.columns[i]) << c.scrollWidth << " column " << i;
        // With a single column there is no space between columns to share out, so the gap is 0.
        if (layout.count == 1) {
            EXPECT_EQ(layout.gap, 0);
        }
    }
}

TEST_F(GridViewTest, PlacesSectionsTopDownAndRowsFromTheLeft)
{
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    EXPECT_EQ(grid->container()->height(), grid->scrollView()->height()) << "an empty grid fills the scroll view";
    auto *background = new TitledBackground;
    const int first = grid->addSectionWithSettings(0, background);
    const int second = grid->addSectionWithSettings(0);
    for (int i = 0; i < 4; ++i)
        grid->addImage(photo(200, 100), QString(), i, i, first);
    grid->addImage(photo(100, 200), QString(), 10, 10, second);
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);

    // Calls the same function with the view's real widths and the default icon width of 200, so
    // the test doesn't depend on how wide the platform draws its scroller.
    const auto columns = VXGridViewController::columnsFor(grid->scrollView()->width(), scrollerWidth(), {5, 35}, {15, 15}, 200);
    ASSERT_EQ(columns.count, 3);
    const auto items = grid->gridItemsInSection(first);
    // Title band 30 above the first section's rows; a 2:1 image fills its cell's width.
    EXPECT_NEAR(items[0]->frame().x(), columns.x(0), 1);
    EXPECT_NEAR(items[0]->frame().center().y(), 35 + 15 + 30 + 100, 1);
    EXPECT_NEAR(items[2]->frame().x(), columns.x(2), 1);
    EXPECT_NEAR(items[3]->frame().x(), columns.x(0), 1) << "the fourth item opens the second row";
    // Rows are 200 + 15 = 215 apart.
    EXPECT_NEAR(items[3]->frame().center().y(), 35 + 15 + 30 + 215 + 100, 1);
    // The background reaches half the 15-point spacing above the section, which puts its top at
    // 42.5.
    EXPECT_NEAR(background->geometry().y(), 35 + 7.5, 1);
    const auto second_items = grid->gridItemsInSection(second);
    // Two rows of the first section take 2 * 215 = 430. The second section has no title and adds
    // no band of its own. Its 1:2 picture is 100 wide and centred in the first cell, 100 from the
    // cell's left edge.
    EXPECT_NEAR(second_items[0]->frame().center().y(), 35 + 15 + 30 + 430 + 100, 1);
    EXPECT_NEAR(second_items[0]->frame().center().x(), columns.x(0) + 100, 1);
}

TEST_F(GridViewTest, AnItemWithTheSameContextReplacesTheOldOne)
{
    const int section = grid->addSectionWithSettings(0);
    VXGridItem *old = grid->addImage(photo(200, 200), QString(), QStringLiteral("a.jpg"), 1, section);
    grid->addImage(photo(200, 200), QString(), QStringLiteral("b.jpg"), 2, section);
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    // Copied now, because the old item is replaced by the next call and must not be touched after
    // it.
    const QRectF oldFrame = old->frame();
    VXGridItem *fresh = grid->addImage(photo(200, 100), QString(), QStringLiteral("a.jpg"), 1, section);
    EXPECT_EQ(grid->gridItemsInSection(section).size(), 2);
    EXPECT_EQ(grid->gridItemForContext(QStringLiteral("a.jpg")), fresh);
    // No layout has run since the replacement, so the frame was handed over while adding, although
    // the new picture has other proportions.
    EXPECT_EQ(fresh->frame(), oldFrame) << "the new thumbnail starts where the old one was";
    EXPECT_EQ(grid->indexForObjectWithContext(QStringLiteral("missing")),
              std::make_pair(VXGridViewController::notFound, VXGridViewController::notFound));
    EXPECT_EQ(grid->gridItemForContext(QStringLiteral("missing")), nullptr);
    // Section 7 does not exist; the call returns null, so callers have to check the result before
    // using it.
    EXPECT_EQ(grid->addImage(photo(10, 10), QString(), QStringLiteral("c.jpg"), 3, 7), nullptr)
        << "no item is made (and left unowned) for a missing section";
    EXPECT_EQ(grid->gridItemForContext(QStringLiteral("c.jpg")), nullptr) << "no such section";
}

TEST_F(GridViewTest, SelectionMovesAndTheDelegateHearsNilFirst)
{
    GridRecorder recorder;
    grid->setDelegate(&recorder);
    const int section = grid->addSectionWithSettings(VXGridItem::selectable | VXGridItem::executable);
    VXGridItem *a = grid->addImage(photo(200, 200), QString(), QStringLiteral("a"), 1, section);
    VXGridItem *b = grid->addImage(photo(200, 200), QString(), QStringLiteral("b"), 2, section);
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(50, 50));
    // Clicking the second item deselects the first, which the delegate hears as an invalid context
    // before it hears of the new one.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(a->selected());
    EXPECT_TRUE(b->selected());
    EXPECT_EQ(recorder.selections, (QVariantList{QStringLiteral("a"), QVariant(), QStringLiteral("b")}));
    recorder.selections.clear();
    // Stands for a click on the empty background, which clears the selection.
    grid->viewWasClicked(nullptr);
    EXPECT_FALSE(b->selected());
    EXPECT_EQ(recorder.selections.last(), QVariant());

    // With multiple selection on, selecting the second item leaves the first selected, and both
    // have to be cleared explicitly.
    grid->setAllowMultiSelection(true);
    a->setSelected(true);
    b->setSelected(true);
    EXPECT_TRUE(a->selected());
    grid->deselectAllItems();
    EXPECT_FALSE(a->selected() || b->selected());
}

TEST_F(GridViewTest, RemoveButtonTellsTheClientAndRemoves)
{
    GridRecorder recorder;
    grid->setDelegate(&recorder);
    const int section = grid->addSectionWithSettings(VXGridItem::removeButton);
    VXGridItem *item = grid->addImage(photo(200, 200), QString(), QStringLiteral("gone"), 1, section);
    // Called directly, as an item does when its remove button is pressed. The grid reports the
    // context and drops the item, so the pointer is not used afterwards.
    grid->gridItemShouldRemove(item);
    EXPECT_EQ(recorder.removed, QVariantList{QStringLiteral("gone")});
    EXPECT_TRUE(grid->gridItemsInSection(section).isEmpty());
    // An unknown context is ignored; the test passes by getting through the call.
    grid->removeItemWithContext(QStringLiteral("never there"));
}

TEST_F(GridViewTest, ColumnCountsBelongToEachGrid)
{
    VXGridViewController other;
    QWidget narrowWindow;
    narrowWindow.resize(300, 400);
    other.setGridParentView(&narrowWindow);
    narrowWindow.show();
    grid->addSectionWithSettings(0);
    // The wide grid is laid out first and the narrow one second. If the count were shared, the
    // narrow grid's 1 would replace the 3, and the later layout would take that for a change.
    grid->refreshLayout(VXGridViewController::LayoutRefresh::Animated);
    other.refreshLayout(VXGridViewController::LayoutRefresh::Animated);
    EXPECT_EQ(grid->lastColumnCount(), 3);
    EXPECT_EQ(other.lastColumnCount(), 1);
    // A layout animated only on new columns compares with its own count: unchanged here, so the
    // items stay.
    const int section = grid->addSectionWithSettings(0);
    VXGridItem *item = grid->addImage(photo(200, 200), QString(), 1, 1, section);
    // A frame that no layout would choose, so that any movement shows.
    item->setFrame(QRectF(1, 1, 10, 10));
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AnimatedOnNewColumns);
    EXPECT_EQ(item->frame(), QRectF(1, 1, 10, 10));
}

TEST_F(GridViewTest, AStoredIconWidthSurvivesANewGrid)
{
    // The width is written to the user defaults straight away, and the second controller reads it
    // while being constructed.
    grid->setIconWidth(120);
    VXGridViewController next;
    EXPECT_EQ(next.iconWidth(), 120);
    EXPECT_EQ(next.iconSize(), QSizeF(120, 120));
    // The aspect ratio is width over height: 120 / 2 = 60.
    next.setAspectRatio(2);
    EXPECT_EQ(next.iconSize(), QSizeF(120, 60));
}

TEST_F(GridViewTest, RefusesTheHundredAndFirstSection)
{
    for (int i = 0; i < VXGridViewController::maximumSections; ++i)
        ASSERT_EQ(grid->addSectionWithSettings(0), i);
    platform::foundation::LogCapture log;
    // The refusal returns 99, the index of the last section, and not notFound, so the return value
    // alone doesn't tell a caller that nothing was added.
    EXPECT_EQ(grid->addSectionWithSettings(0), 99);
    EXPECT_TRUE(log.contains(QStringLiteral("Error: more then 100 sections")));
    EXPECT_EQ(grid->sectionCount(), 100);
}

TEST_F(GridViewTest, ScrollPositionRunsFromTopToBottom)
{
    EXPECT_EQ(grid->scrollPosition(), 0);
    // When the content is no taller than the view there is no distance to scroll, and the position
    // stays 0 whatever is set.
    grid->setScrollPosition(1);
    EXPECT_EQ(grid->scrollPosition(), 0) << "everything fits";
    const int section = grid->addSectionWithSettings(0);
    // 30 items in three columns make ten rows of 215 points, well beyond the 600-point window.
    for (int i = 0; i < 30; ++i)
        grid->addImage(photo(200, 200), QString(), i, i, section);
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    grid->setScrollPosition(1);
    EXPECT_DOUBLE_EQ(grid->scrollPosition(), 1);
    EXPECT_GT(grid->scrollView()->contentView()->boundsOrigin().y(), 0);
    grid->setScrollPosition(0);
    EXPECT_EQ(grid->scrollView()->contentView()->boundsOrigin().y(), 0);
}

TEST_F(GridViewTest, OnlyItemsNearSightAreShownAndHoldPixels)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("thumb.png"));
    photo(64, 48).save(path);
    grid->addSectionWithSettings(0);
    const QList<VXGridItem *> items = addFileItems({path}, 300, QSize(200, 150), false);
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    const int shown = grid->itemsInSight();
    EXPECT_GT(shown, 0);
    // 300 items in three columns are 100 rows, of which about three fit in the window; 60 items
    // would already be 20 rows.
    EXPECT_LT(shown, 60) << "a few rows around the visible area, not the whole grid";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items.first()->image().isNull(); }, 5000));
    EXPECT_TRUE(items.last()->isHidden());

    grid->setScrollPosition(1);
    // Waited for as the event it is, not for a time a loaded machine may overrun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return items.first()->isHidden() && items.first()->image().isNull(); }, 60000))
        << "far from sight: hidden, and the pixels are given up";
    EXPECT_FALSE(items.last()->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items.last()->image().isNull(); }, 5000));
    // Counts over the whole grid, so pixels left behind anywhere after the jump to the end would
    // push the number above the items in sight.
    int holding = 0;
    for (const VXGridItem *item : items)
        holding += item->image().isNull() ? 0 : 1;
    EXPECT_LE(holding, grid->itemsInSight());
}

TEST_F(GridViewTest, ManyFileItemsAreAddedAtOnceAndEachTakesItsFilesProportions)
{
    QTemporaryDir folder;
    const QSize sizes[] = {{400, 200}, {150, 300}, {240, 240}};
    QStringList paths;
    for (const QSize &size : sizes) {
        paths.append(folder.filePath(QStringLiteral("photo%1.jpg").arg(paths.size())));
        ASSERT_TRUE(photo(size.width(), size.height()).save(paths.last(), "JPEG"));
    }
    const int section = grid->addSectionWithSettings(0);
    const QList<VXGridItem *> items = addFileItems(paths, 600, QSize(200, 200), true);
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    // No header was read while adding: each item fills its cell for now.
    QList<QRectF> cells;
    for (const VXGridItem *item : std::as_const(items)) {
        EXPECT_TRUE(item->imageFileSize().isEmpty());
        cells.append(item->frame());
    }
    const int height = grid->container()->height();
    // Waits for the headers of all 600 items, including those far below the visible area, which
    // need their proportions but no pixels.
    const auto allSized = [&] {
        return std::all_of(items.begin(), items.end(), [](const VXGridItem *item) { return !item->imageFileSize().isEmpty(); });
    };
    ASSERT_TRUE(QTest::qWaitFor(allSized, 20000));
    for (int i = 0; i < items.size(); ++i) {
        // Follows the rotation used when adding: item 4 shows file 4 % 3 = 1, the 150 by 300
        // photo, which fills its cell's height and half its width.
        const QSize size = sizes[i % 3];
        ASSERT_EQ(items[i]->imageFileSize(), size) << i;
        const QRectF expected = VXGridItem::fittedRect(cells[i], double(size.width()) / size.height());
        const QRectF frame = items[i]->frame();
        EXPECT_NEAR(frame.left(), expected.left(), 1) << i;
        EXPECT_NEAR(frame.top(), expected.top(), 1) << i;
        EXPECT_NEAR(frame.right(), expected.right(), 1) << i;
        EXPECT_NEAR(frame.bottom(), expected.bottom(), 1) << i;
    }
    // Arriving headers change frames within their cells and never the layout itself, so the
    // container keeps its height and the scroll position stays valid.
    EXPECT_EQ(grid->container()->height(), height) << "the cells stay where they were";
    EXPECT_EQ(grid->gridItemsInSection(section), items);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items.first()->image().isNull(); }, 5000));
    int holding = 0;
    for (const VXGridItem *item : std::as_const(items))
        holding += item->image().isNull() ? 0 : 1;
    EXPECT_LE(holding, grid->itemsInSight()) << "only items near sight were decoded";
}

TEST_F(GridViewTest, AnItemRemovedBeforeItsHeaderArrivesIsNeitherMovedNorFilled)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wide.jpg"));
    ASSERT_TRUE(photo(400, 100).save(path, "JPEG"));
    const int section = grid->addSectionWithSettings(0);
    const QList<VXGridItem *> items = addFileItems({path}, 3, QSize(200, 200), true);
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    // An animated removal takes the item out of the section at once but returns it while it fades.
    // QPointer becomes null when the item is deleted, which may happen during the waits below.
    QPointer<VXGridItem> fading = grid->removeItemAtIndex({section, 1}, true);
    ASSERT_EQ(fading, items[1]);
    const QRectF cell = fading->frame();
    QSignalSpy headers(fading, &VXGridItem::imageFileHeaderRead);
    QSignalSpy pixels(fading, &VXGridItem::imageDecoded);
    // Index 1 again: the third item moved up when the second was removed.
    grid->removeItemAtIndex({section, 1}, false);  // the third, deleted once the loop runs

    // The remaining item shows the same file, so once its pixels are there, the reads for the
    // removed ones have had their chance to report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !items[0]->image().isNull(); }, 5000));
    EXPECT_EQ(headers.count(), 0);
    EXPECT_EQ(pixels.count(), 0);
    // The fade may have ended by now and the item with it; its frame and picture are checked just
    // while it exists.
    if (fading) {
        EXPECT_EQ(fading->frame(), cell);
        EXPECT_TRUE(fading->image().isNull());
    }
    EXPECT_EQ(grid->gridItemsInSection(section), QList<VXGridItem *>{items[0]});
}

TEST_F(GridViewTest, ATitleIsDrawnOnlyWhileItsItemIsInSightAndLooksAsIfDrawnAtOnce)
{
    const int section = grid->addSectionWithSettings(VXGridItem::titleBand | VXGridItem::titleAlways);
    QList<VXGridItem *> items;
    for (int i = 0; i < 300; ++i) {
        // Titles repeat every ten items, so the first reads "Photo 0" and the last "Photo 9".
        VXGridItem *item = grid->addImage(photo(200, 150), QStringLiteral("Photo %1").arg(i % 10), i, i, section);
        ASSERT_NE(item, nullptr);
        items.append(item);
    }
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    // grab() paints the window at once, and painting is what gives an item in sight its title
    // picture.
    window.grab();
    EXPECT_FALSE(items.first()->titleLayer()->contents().isNull()) << "in sight";
    EXPECT_TRUE(items.last()->titleLayer()->contents().isNull()) << "never drawn: no picture made";

    // An own copy of the picture, still valid after the item has let its contents go.
    const QImage early = items.first()->titleLayer()->contents();
    grid->setScrollPosition(1);
    window.grab();
    const QImage late = items.last()->titleLayer()->contents();
    ASSERT_FALSE(late.isNull()) << "scrolled into sight";
    EXPECT_TRUE(items.first()->titleLayer()->contents().isNull()) << "out of sight: let go";
    grid->setScrollPosition(0);
    window.grab();
    // Compares the pixels, so the redrawn title must match the first one exactly.
    EXPECT_EQ(items.first()->titleLayer()->contents(), early) << "back in sight: drawn again";
    // The same title set on an item already shown is drawn at once.
    VXGridItem shown(VXGridItem::titleBand | VXGridItem::titleAlways);
    // The same size as a 200 by 150 photo fitted into its 200-point cell, so that both title bands
    // have equal dimensions and can be compared pixel by pixel.
    shown.resize(200, 150);
    shown.show();
    shown.setTitle(items.last()->title());
    EXPECT_EQ(shown.titleLayer()->contents(), late);
}
