/*
 * Drives VXImageCatalog through its drawer: opening over a canvas, switching categories, resizing
 * the grid, choosing an image and closing. The fixture installs a manual clock, fills the
 * catalogue with two folders of test data and records the delegate calls in Opener. Tests call
 * open() first, since no category is active before the drawer is shown. After that they act
 * through the catalogue's own methods and buttons and read the result from the grid, the drawer
 * and the recorded events.
 */
#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridViewController.h"
#include "library/controls/VXButton.h"
#include "library/panels/VXImageCatalog.h"
#include "library/panels/VXImageCatalogDelegate.h"
#include "library/panels/VXWindowDrawer.h"

#include "platform/controls/ScrollView.h"
#include "platform/foundation/Clock.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>

using platform::foundation::Clock;
using platform::foundation::ManualClock;

namespace {

// Writes both delegate calls into one list, so that a test can check their order as well as their
// number. Paths are cut to the file name to keep expectations free of the test data location.
class Opener : public QObject, public VXImageCatalogDelegate {
public:
    QStringList events;
    void imageCatalogSelectImageWithPath(VXImageCatalog *, const QString &path) override
    {
        events << QStringLiteral("select ") + QFileInfo(path).fileName();
    }
    void imageCatalogDidClose(VXImageCatalog *) override { events << QStringLiteral("close"); }
};

// A catalogue of the fixture folders, opened over a canvas of a shown document window.
class ImageCatalog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is replaced before anything is shown, so that the opening of the drawer runs
        // on time the test moves by hand.
        Clock::setCurrent(&clock);
        document.resize(700, 400);
        canvas = new QWidget(&document);
        canvas->setGeometry(0, 0, 700, 400);
        document.show();
        document.activateWindow();
        catalog.addCategory(QStringLiteral("Backgrounds"), folder(QStringLiteral("Backgrounds")));
        catalog.addCategory(QStringLiteral("Objects"), folder(QStringLiteral("Objects")));
    }
    // The clock is a member of the fixture and goes away with it, so the global pointer to it has
    // to be cleared first.
    void TearDown() override { Clock::setCurrent(nullptr); }
    static QString folder(const QString &name)
    {
        return testsupport::testDataPath(QStringLiteral("ImageCatalog/") + name);
    }
    QStringList listedFiles() const
    {
        // Reads the main section of the grid, where each item's context holds the full image path.
        // The names are sorted so that comparisons don't depend on the order in the grid.
        QStringList files;
        for (VXGridItem *item : catalog.gridViewController()->gridItemsInSection(catalog.mainSection()))
            files << QFileInfo(item->context().toString()).fileName();
        files.sort();
        return files;
    }
    void open()
    {
        // Advancing the clock and then processing events lets work that waits for either one run
        // before the test looks at the catalogue.
        catalog.showRight(true, canvas, &opener);
        clock.advance(2);
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order: the opener and the catalogue go before the document
    // that owns the canvas, and the clock goes last.
    ManualClock clock;
    QWidget document;
    QWidget *canvas = nullptr;
    VXImageCatalog catalog;
    Opener opener;
};

TEST_F(ImageCatalog, OpensOnTheFirstCategoryWithItsButtonGlowing)
{
    // Adding categories in SetUp() doesn't select one; showing the drawer does.
    EXPECT_EQ(catalog.activeCategory(), -1);
    open();
    ASSERT_NE(catalog.windowDrawer(), nullptr);
    EXPECT_TRUE(catalog.windowDrawer()->isOpen());
    EXPECT_EQ(catalog.delegate(), &opener);
    EXPECT_EQ(catalog.activeCategory(), 0);
    EXPECT_EQ(catalog.categoryName(0), QStringLiteral("Backgrounds"));
    EXPECT_EQ(catalog.categoryButton(0)->textShadowName(), QStringLiteral("GlowButtonOn"));
    EXPECT_EQ(catalog.categoryButton(1)->textShadowName(), QStringLiteral("GlowButtonOff"));
    const QRect first = catalog.categoryButton(0)->geometry();
    const QRect second = catalog.categoryButton(1)->geometry();
    EXPECT_EQ(first.width(), second.width());
    EXPECT_EQ(second.x(), first.width()) << "side by side";
}

TEST_F(ImageCatalog, ListsOnlyImagesWithThumbnailsAndHandsOnTheFullPath)
{
    open();
    const QStringList backgrounds = listedFiles();
    EXPECT_EQ(backgrounds.size(), 12);
    EXPECT_FALSE(backgrounds.contains(QStringLiteral("QVX-B#013#Unlisted.png"))) << "no thumbnail";
    EXPECT_TRUE(backgrounds.contains(QStringLiteral("QVX-B#001#Sky 01.png")));
    for (const QString &file : backgrounds)
        EXPECT_FALSE(file.contains(QStringLiteral("-thumb"))) << file.toStdString();
    // Items are looked up by the full path, while the title keeps only what follows the second #
    // without the extension: "QVX-B#001#Sky 01.png" becomes "Sky 01".
    VXGridItem *item = catalog.gridViewController()->gridItemForContext(folder(QStringLiteral("Backgrounds/QVX-B#001#Sky 01.png")));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->title(), QStringLiteral("Sky 01"));
    EXPECT_EQ(item->sortTag().toString(), QStringLiteral("Sky 01"));

    catalog.setActiveCategory(1);
    EXPECT_EQ(listedFiles(), QStringList{QStringLiteral("QVX-O#001#Star.png")}) << "a thumbnail without its image is left out";
}

TEST_F(ImageCatalog, CategoryIndexIsClamped)
{
    open();
    // With two categories the valid indices are 0 and 1, so 5 becomes 1 and -3 becomes 0. The
    // listed files are checked too, because the grid has to follow the clamped index and not the
    // requested one.
    catalog.setActiveCategory(5);
    EXPECT_EQ(catalog.activeCategory(), 1);
    EXPECT_EQ(listedFiles(), QStringList{QStringLiteral("QVX-O#001#Star.png")});
    catalog.setActiveCategory(-3);
    EXPECT_EQ(catalog.activeCategory(), 0);
    EXPECT_EQ(listedFiles().size(), 12);
}

TEST_F(ImageCatalog, EachCategoryKeepsItsScrollPosition)
{
    open();
    VXGridViewController *grid = catalog.gridViewController();
    // One row gives the widest icons, so the twelve backgrounds need more room than the grid has
    // and it can scroll.
    catalog.changeGridSize(catalog.outlet<VXButton>(QStringLiteral("oneRow")));
    // The layout has to be brought up to date at once, or the position below would be set against
    // the old content size.
    grid->refreshLayout(VXGridViewController::LayoutRefresh::AtOnce);
    grid->setScrollPosition(0.5);
    // The position is read back because the grid need not settle on exactly 0.5. It must be above
    // 0, or the return to it at the end would prove nothing.
    const double kept = grid->scrollPosition();
    ASSERT_GT(kept, 0.0) << "the fixture grid must scroll";
    catalog.switchSection(catalog.categoryButton(1));
    EXPECT_EQ(catalog.activeCategory(), 1);
    // The second category has not been scrolled yet, so it starts at 0 and doesn't inherit the
    // position of the first.
    EXPECT_DOUBLE_EQ(grid->scrollPosition(), 0.0);
    catalog.switchSection(catalog.categoryButton(0));
    EXPECT_NEAR(grid->scrollPosition(), kept, 0.01);
}

TEST_F(ImageCatalog, SizeButtonsSetIconWidthsAndOnlyTheChosenOneIsOn)
{
    open();
    const struct {
        const char *button;
        double width;
    } sizes[] = {{"oneRow", 300}, {"twoRows", 145}, {"threeRows", 92}};
    for (const auto &size : sizes) {
        VXButton *chosen = catalog.outlet<VXButton>(QString::fromLatin1(size.button));
        ASSERT_NE(chosen, nullptr) << size.button;
        catalog.changeGridSize(chosen);
        EXPECT_DOUBLE_EQ(catalog.gridViewController()->iconWidth(), size.width) << size.button;
        // The comparison is between pointers, not characters. It holds because both names come
        // from the same array, where each row has its own literal. The expected state is therefore
        // 1 for the chosen button and 0 for the other two.
        for (const auto &other : sizes)
            EXPECT_EQ(catalog.outlet<VXButton>(QString::fromLatin1(other.button))->state(), other.button == size.button)
                << size.button << " " << other.button;
    }
}

TEST_F(ImageCatalog, ChoosingAThumbnailSelectsThenClosesAndForgetsTheOpener)
{
    open();
    const QString path = folder(QStringLiteral("Backgrounds/QVX-B#002#Sky 02.png"));
    catalog.gridViewController()->gridItemForContext(path);
    // Calls the grid's delegate method directly, in place of a click on the thumbnail. The
    // selection must arrive before the close, because closing clears the delegate.
    catalog.gridViewExecuteItemWithContext(catalog.gridViewController(), path);
    EXPECT_EQ(opener.events, (QStringList{QStringLiteral("select QVX-B#002#Sky 02.png"), QStringLiteral("close")}));
    EXPECT_FALSE(catalog.windowDrawer()->isOpen());
    EXPECT_EQ(catalog.delegate(), nullptr);
}

TEST_F(ImageCatalog, CloseForDelegateClosesOnlyForTheOpener)
{
    open();
    Opener stranger;
    // A caller that did not open the drawer must not be able to close it for the one that did.
    catalog.closeForDelegate(&stranger);
    EXPECT_TRUE(catalog.windowDrawer()->isOpen());
    catalog.closeForDelegate(&opener);
    EXPECT_FALSE(catalog.windowDrawer()->isOpen());
    EXPECT_EQ(opener.events, QStringList{QStringLiteral("close")});
    EXPECT_EQ(catalog.delegate(), nullptr);
}

TEST_F(ImageCatalog, CloseButtonIsWired)
{
    open();
    ASSERT_NE(catalog.closeButton(), nullptr);
    // sendAction() goes through the button's own target and action, so this fails if the interface
    // leaves the button unconnected.
    EXPECT_TRUE(catalog.closeButton()->sendAction());
    EXPECT_FALSE(catalog.windowDrawer()->isOpen());
}

TEST(SharedImageCatalog, HasBackgroundsThenObjects)
{
    VXImageCatalog &shared = VXImageCatalog::sharedImageCatalog();
    EXPECT_EQ(&shared, &VXImageCatalog::sharedImageCatalog());
    ASSERT_EQ(shared.categoryCount(), 2);
    EXPECT_EQ(shared.categoryName(0), QStringLiteral("Backgrounds"));
    EXPECT_EQ(shared.categoryName(1), QStringLiteral("Objects"));
}

TEST(EmptyImageCatalog, ShowsNoCategory)
{
    VXImageCatalog catalog;
    ASSERT_NE(catalog.view(), nullptr);
    // There is no index to clamp to in an empty catalogue, so even 0 leaves the active category at
    // -1.
    catalog.setActiveCategory(0);
    EXPECT_EQ(catalog.activeCategory(), -1);
}

}  // namespace

TEST_F(ImageCatalog, TheScrollerIsDarkInTheDrawerInEitherAppearance)
{
    open();
    const QScrollBar *scroller = catalog.gridViewController()->scrollView()->verticalScroller();
    ASSERT_NE(scroller, nullptr);
    // The tests run in the light appearance: the drawer's dark must reach the scroller all the same.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Light, QPalette::Mid})
        EXPECT_LT(scroller->palette().color(role).lightnessF(), 0.5) << role;
}
