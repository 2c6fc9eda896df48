/*
 * Drives the window that offers templates and recent documents, through clicks and direct calls,
 * and checks what it shows. A document controller hands out the chooser and is woken with
 * awakeFromNib() before it is asked for it. The recent list is kept in the shared user defaults,
 * so tests that depend on it set or clear it before making the controller. Painting, animations
 * and preview reading finish later, so the tests spin the event loop until a condition holds and
 * only then look at the result. Static helpers for ratios, holder lists, picture sizes and sort
 * tags are checked directly.
 */
#include "ApplicationFixtures.h"
#include "ChooserDoubleClick.h"

#include "application/windows/LMDocumentController.h"
#include "application/windows/LMTemplatePreviewController.h"
#include "application/windows/LMTemplateWindowController.h"

#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridViewController.h"
#include "library/browsers/VXStackView.h"

#include "library/foundation/ImageLoading.h"
#include "library/foundation/VXBundleManager.h"
#include "library/resources/BundleImageLookup.h"

#include "platform/appkit/DocumentController.h"
#include "platform/controls/Animator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QSet>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>

using namespace applicationtest;

namespace {

// Serves for the canvas as well as for placeholders, as both keep their category under the same
// key.
QVariantMap holderOfCategory(int category)
{
    return {{QStringLiteral("image.type"), category}};
}

class TemplateChooserTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests use the chooser without
    // checking it again. The recent list is cleared before the controller exists, so that nothing
    // stored by an earlier test reaches the chooser.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        platform::foundation::UserDefaults::standard().removeObject(platform::appkit::DocumentController::recentDocumentsKey);
        controller = std::make_unique<LMDocumentController>();
        controller->awakeFromNib();
        chooser = controller->templateWindowController();
        chooser->showWindow();
        ASSERT_TRUE(chooser->gridViewController());
    }
    void TearDown() override { controller.reset(); }

    // Compares the file name without its last suffix and gives an empty string when no template
    // matches; callers that need the template have to check for that.
    QString templatePath(const QString &name) const
    {
        for (const QString &path : LMTemplateWindowController::templatePackages())
            if (QFileInfo(path).completeBaseName() == name)
                return path;
        return {};
    }
    // Keeps the grid's own order, so comparing the result with a list checks the sorting as well
    // as the contents.
    QStringList gridContexts() const
    {
        QStringList contexts;
        for (const VXGridItem *item : chooser->gridViewController()->gridItemsInSection(0))
            contexts.append(item->context().toString());
        return contexts;
    }
    void swapAndWait()
    {
        ASSERT_TRUE(clickThePile(*chooser));
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !chooser->runningAnimation(); }));
    }
    // Writes a package holding only a canvas ratio and no preview picture, and does not add it to
    // the recent list. The file lies in the fixture's temporary folder and goes away with it.
    QString recent(const QString &name)
    {
        return writePackage(folder.filePath(name + QStringLiteral(".Quorvanta")),
                            QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}}});
    }

    QTemporaryDir folder;
    std::unique_ptr<LMDocumentController> controller;
    // Borrowed from the controller, so it must not be used once TearDown() has reset that.
    LMTemplateWindowController *chooser = nullptr;
};

}  // namespace

// Where every tile of the chooser's grid stands when the chooser's window is first painted.
class FirstPaintedFrame : public QObject {
public:
    // Filters the whole application, because the first paint event may go to any widget inside the
    // window. The chooser is held by reference and must outlive this object.
    explicit FirstPaintedFrame(LMTemplateWindowController &chooser) : m_chooser(chooser) { qApp->installEventFilter(this); }
    ~FirstPaintedFrame() override { qApp->removeEventFilter(this); }
    bool taken() const { return m_taken; }
    QHash<const VXGridItem *, QRect> tiles;

protected:
    // An application filter sees the event before the widget does, so the positions are those the
    // frame is about to be painted with. The base class's answer lets the painting go on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!m_taken && event->type() == QEvent::Paint && widget && widget->window() == m_chooser.window()) {
            m_taken = true;
            for (const VXGridItem *tile : m_chooser.gridViewController()->gridItemsInSection(0))
                if (tile->isVisible())
                    tiles.insert(tile, tile->geometry());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    LMTemplateWindowController &m_chooser;
    bool m_taken = false;
};

// The chooser's first frame shows its tiles where they stay, in as many columns as the grid's
// width holds: not cut into one column that then moves into place.
TEST(TemplateChooserFirstFrameTest, TheFirstPaintedFrameShowsTheTilesInTheirColumns)
{
    platform::foundation::UserDefaults::standard().removeObject(platform::appkit::DocumentController::recentDocumentsKey);
    LMDocumentController controller;
    controller.awakeFromNib();
    LMTemplateWindowController *chooser = controller.templateWindowController();
    // The filter recognises the chooser by its window, so the window has to exist before the
    // filter is installed, and the filter before the window is shown; otherwise the first paint
    // could slip by.
    ASSERT_TRUE(chooser->window());
    FirstPaintedFrame first(*chooser);
    chooser->showWindow();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&first] { return first.taken(); }));
    ASSERT_FALSE(first.tiles.isEmpty()) << "no tile in the first frame";
    // Tiles of one column share the x of their centres, so the number of distinct values is the
    // number of columns.
    QSet<int> columns;
    for (const QRect &frame : std::as_const(first.tiles))
        columns.insert(frame.center().x());
    EXPECT_GT(columns.size(), 1) << "the first frame shows one column";
    // Settled: no layout waiting, no tile moving.
    VXGridViewController *grid = chooser->gridViewController();
    const QList<VXGridItem *> tiles = grid->gridItemsInSection(0);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([grid, &tiles] {
        return !grid->layoutPending()
               && std::none_of(tiles.begin(), tiles.end(), [](const VXGridItem *tile) { return platform::controls::Animator::isAnimating(tile); });
    }));
    // Compared by their centres: a tile whose picture's proportions arrive later fits itself into
    // the middle of its place.
    for (auto tile = first.tiles.cbegin(); tile != first.tiles.cend(); ++tile) {
        // Both positions are relative to the tile's parent, so moving the window does not count as
        // a moved tile.
        const QPoint moved = tile.key()->geometry().center() - tile.value().center();
        // The length is |dx| + |dy|, so one pixel of rounding on each axis still passes.
        EXPECT_LE(moved.manhattanLength(), 2) << "a tile moved after the first frame";
    }
}

TEST(TemplatePreviewTest, RatioTextsUseTheSmallestWholeNumbersOrTwoDecimals)
{
    // 1.6 and 0.625 are expected as 16:10 and 10:16, not reduced to 8:5 and 5:8. Values close to a
    // simple ratio take it, as 0.9999 gives 1:1 and 0.66666 gives 2:3, while 1.23456 matches none
    // and falls back to two decimals.
    const std::vector<std::pair<double, const char *>> cases = {
        {1.6, "16:10"}, {0.625, "10:16"}, {1.5, "3:2"}, {1.7777777777777777, "16:9"},
        {1.0, "1:1"},   {0.9999, "1:1"},  {1.23456, "1.23:1"}, {0.66666, "2:3"}, {0.75, "3:4"}};
    for (const auto &[ratio, text] : cases)
        EXPECT_EQ(LMTemplatePreviewController::ratioStringFromReel(ratio), QString::fromLatin1(text)) << ratio;
}

TEST(TemplatePreviewTest, HolderListCountsPlacesToFillAndLeavesOutBackgroundsAndObjects)
{
    LMDocumentController controller;
    controller.awakeFromNib();
    // The two holders of category 4 share one line, "2 Portraits". Seven entries counting the
    // canvas thus come down to three lines, as three of them add nothing.
    const QVariantMap description{
        {QStringLiteral("CanvasSetting"), holderOfCategory(1)},
        {QStringLiteral("Placeholders"),
         QVariantList{holderOfCategory(3), holderOfCategory(4), holderOfCategory(4), textHolder(QStringLiteral("Hi")),
                      holderOfCategory(2), holderOfCategory(12)}}};
    EXPECT_EQ(LMTemplatePreviewController::holderLines(description),
              QStringList({QStringLiteral("1 Group Photo"), QStringLiteral("2 Portraits"), QStringLiteral("1 Text")}));
    // Without a description the canvas counts as a free holder, one for any photo.
    EXPECT_EQ(LMTemplatePreviewController::holderLines({}), QStringList{QStringLiteral("1 Photo")});

    LMTemplatePreviewController preview;
    ASSERT_TRUE(preview.view());
    preview.showImagesInTheme(description);
    // One check mark stands beside each line of the holder list: three for this description.
    // Showing the empty one next must bring the count down to one, so marks from the earlier call
    // may not stay behind.
    EXPECT_EQ(preview.checkMarkCount(), 3);
    preview.showImagesInTheme({});
    EXPECT_EQ(preview.checkMarkCount(), 1);
}

TEST(TemplatePreviewTest, PreviewPicturesCoverTheSameAreaWithTheLongSideCapped)
{
    // The common area is 60000, that of 300 x 200, so a square of 100 grows to sides of 244.949.
    // At that area 1000 x 100 would be about 775 x 77; its long side is held at 310 and the short
    // side follows to 31, keeping the proportions.
    const std::vector<std::pair<QSizeF, QSizeF>> cases = {
        {{300, 200}, {300, 200}}, {{200, 300}, {200, 300}}, {{1000, 100}, {310, 31}}, {{100, 100}, {244.94897, 244.94897}}};
    for (const auto &[image, expected] : cases) {
        const QSizeF size = LMTemplatePreviewController::previewImageSize(image);
        EXPECT_NEAR(size.width(), expected.width(), 1e-3) << image.width();
        EXPECT_NEAR(size.height(), expected.height(), 1e-3) << image.width();
    }
    // Unlike the sizes above, these pairs are compared without a tolerance.
    EXPECT_EQ(LMTemplatePreviewController::shadowOpacities(0, 100), std::make_pair(0.0, 1.0));
    EXPECT_EQ(LMTemplatePreviewController::shadowOpacities(95, 100), std::make_pair(1.0, 0.5));
}

TEST_F(TemplateChooserTest, TheGridListsTheTemplatesAndTheSelectionShowsItsPreview)
{
    const QString classical = templatePath(QStringLiteral("Blank - Classical"));
    ASSERT_FALSE(classical.isEmpty());
    // The order must match too, not just the set of templates.
    EXPECT_EQ(gridContexts(), LMTemplateWindowController::templatePackages());
    auto *open = chooser->window()->findChild<QPushButton *>(QStringLiteral("openButton"));
    // Nothing is selected yet, and the button becomes usable only with the click below.
    EXPECT_FALSE(open->isEnabled());

    // A click on the template selects it.
    ASSERT_TRUE(clickInChooser(*chooser, classical));
    EXPECT_TRUE(open->isEnabled());
    EXPECT_EQ(chooser->selectedURL(), classical);
    LMTemplatePreviewController *preview = chooser->selectedPreview();
    EXPECT_EQ(preview->title(), QStringLiteral("Blank Classical"));
    EXPECT_EQ(preview->ratioText(), QStringLiteral("3:2 ratio"));
    EXPECT_TRUE(preview->descriptionText().contains(QStringLiteral("3:2 shape")));
    EXPECT_EQ(preview->holderListText(), QStringLiteral("1 Photo"));
}

TEST_F(TemplateChooserTest, HoverAndSelectionCrossFade)
{
    const QString classical = templatePath(QStringLiteral("Blank - Classical"));
    const QString desktop = templatePath(QStringLiteral("Blank - Desktop"));
    VXGridViewController *grid = chooser->gridViewController();
    struct Expected {
        bool selected, hovered, welcome;
    };
    // In each expected state exactly one of the three views is visible. The check follows the call
    // without a turn of the event loop, so these flags have to change when a fade is asked for,
    // not when it has ended.
    const auto expect = [this](Expected expected, const char *step) {
        EXPECT_EQ(chooser->selectedPreview()->visible(), expected.selected) << step;
        EXPECT_EQ(chooser->hoveredPreview()->visible(), expected.hovered) << step;
        EXPECT_EQ(chooser->welcomeView()->isVisible(), expected.welcome) << step;
    };
    expect({false, false, true}, "at first");
    // The hover and selection calls are made directly on the chooser, so the steps do not depend
    // on where the mouse pointer is.
    chooser->gridViewHoveringForItemWithContext(grid, true, desktop);
    expect({false, true, false}, "hovering without a selection");
    chooser->gridViewHoveringForItemWithContext(grid, false, desktop);
    expect({false, false, true}, "left without a selection");

    chooser->gridViewSelectedItemWithContext(grid, classical);
    expect({true, false, false}, "selected");
    // Hovering the selected item changes nothing visibly, at once.
    chooser->gridViewHoveringForItemWithContext(grid, true, classical);
    expect({true, false, false}, "hovering the selection");
    // Passing true gives no fade at all, even with Shift held; with false, as checked below, Shift
    // stretches the fade to 2.5 seconds.
    EXPECT_EQ(LMTemplateWindowController::fadeDuration(true, Qt::ShiftModifier), 0.0);
    chooser->gridViewHoveringForItemWithContext(grid, true, desktop);
    expect({false, true, false}, "hovering another item");
    EXPECT_EQ(chooser->hoveredPreview()->title(), QStringLiteral("Blank Desktop"));
    chooser->gridViewHoveringForItemWithContext(grid, false, desktop);
    expect({true, false, false}, "back to the selection");
    EXPECT_EQ(LMTemplateWindowController::fadeDuration(false, Qt::ShiftModifier), 2.5);
    EXPECT_LT(LMTemplateWindowController::fadeDuration(false, Qt::NoModifier), 2.5);
}

TEST_F(TemplateChooserTest, RecentDocumentsSwapWithTemplatesNewestFirstAndClearingSwapsBack)
{
    EXPECT_EQ(chooser->stackTitle(), QString());
    const QString first = recent(QStringLiteral("First"));
    const QString second = recent(QStringLiteral("Second"));
    chooser->addRecentURL(first);
    chooser->addRecentURL(second);
    EXPECT_EQ(chooser->stackTitle(), QStringLiteral("Recent Documents"));
    EXPECT_EQ(chooser->stackView()->gridItems().size(), 2);

    ASSERT_TRUE(clickInChooser(*chooser, templatePath(QStringLiteral("Blank - iPad"))));
    ASSERT_TRUE(chooser->hasSelection());
    ASSERT_TRUE(clickThePile(*chooser));
    EXPECT_TRUE(chooser->runningAnimation());
    // A click while the swap runs does nothing.
    ASSERT_TRUE(clickThePile(*chooser));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !chooser->runningAnimation(); }));
    // Had the second click counted, a swap back would have left the templates in the grid. The
    // selection made before the swap is dropped with the items it belonged to.
    EXPECT_FALSE(chooser->templatesAreVisible());
    EXPECT_FALSE(chooser->hasSelection());
    EXPECT_EQ(chooser->stackTitle(), QStringLiteral("Templates"));
    EXPECT_EQ(gridContexts(), QStringList({second, first}));
    // The two sets have changed places: the grid holds the recent documents and the pile holds one
    // item for each template.
    EXPECT_EQ(chooser->stackView()->gridItems().size(), LMTemplateWindowController::templatePackages().size());

    const QString third = recent(QStringLiteral("Third"));
    chooser->addRecentURL(third);
    // Adding a document that is already listed moves it to the front instead of listing it twice:
    // third, second, first becomes first, third, second. The grid follows at once, as it is
    // showing the recent documents.
    chooser->addRecentURL(first);
    EXPECT_EQ(gridContexts(), QStringList({first, third, second}));

    // Clearing while the recent documents fill the grid starts the swap back by itself, with no
    // click on the pile. The empty title at the end means that there is nothing left to swap to.
    chooser->clearRecent();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return !chooser->runningAnimation(); }));
    EXPECT_TRUE(chooser->templatesAreVisible());
    EXPECT_EQ(gridContexts(), LMTemplateWindowController::templatePackages());
    EXPECT_EQ(chooser->stackTitle(), QString());
}

// Recent documents whose previews cannot be read (moved, or saved without one) all show the one
// stand-in picture, not a copy each.
TEST_F(TemplateChooserTest, RecentDocumentsWithoutPreviewsShareOneStandIn)
{
    chooser->addRecentURL(recent(QStringLiteral("First")));
    chooser->addRecentURL(recent(QStringLiteral("Second")));
    const QList<VXGridItem *> items = chooser->stackView()->gridItems();
    ASSERT_EQ(items.size(), 2);
    // Checked first because null images all have the same cache key, which would let the
    // comparison below pass with no picture at all.
    EXPECT_FALSE(items[0]->image().isNull());
    // Copies of a QImage that share their pixels have the same key, while loading the picture
    // twice would give two keys.
    EXPECT_EQ(items[0]->image().cacheKey(), items[1]->image().cacheKey());
}

TEST(TemplateChooserOrderTest, RecentSortTagsKeepTheirOrderPastAThousandAdditions)
{
    QVariant previous = QVariant::fromValue(LMTemplateWindowController::nextRecentSortTag());
    for (int addition = 0; addition < 1100; ++addition) {
        const QVariant next = QVariant::fromValue(LMTemplateWindowController::nextRecentSortTag());
        // Each later tag must sort before the one ahead of it, which puts the newest document
        // first. Tags that cannot be ordered fail as well, since the result is then not Less. The
        // loop runs past 1000 so that a tag gaining a digit cannot upset the order unnoticed.
        ASSERT_EQ(QVariant::compare(next, previous), QPartialOrdering::Less) << addition;
        previous = next;
    }
}

namespace {

// What a case of the recent previews installs, taken back when the case ends, also when it fails
// half way: a reader left installed would serve the next test's readings with this one's.
class RecentPreviewCase {
public:
    // Has to run before the controller is made, so that the launch finds the package in the recent
    // list and measures time with this clock. The clock is not owned and must outlive this object.
    RecentPreviewCase(const QString &package, platform::foundation::Clock *clock)
    {
        platform::foundation::UserDefaults::standard().setObject(QStringList{package},
                                                                 platform::appkit::DocumentController::recentDocumentsKey);
        platform::foundation::Clock::setCurrent(clock);
    }
    // Undoes the reader too, although the test installs that itself, so an early return from a
    // failed assertion leaves nothing behind.
    ~RecentPreviewCase()
    {
        LMTemplateWindowController::setRecentPreviewReaderForTesting({});
        platform::foundation::Clock::setCurrent(nullptr);
        platform::foundation::UserDefaults::standard().removeObject(platform::appkit::DocumentController::recentDocumentsKey);
    }
    // A copy's destructor would take everything back while the case is still running.
    RecentPreviewCase(const RecentPreviewCase &) = delete;
    RecentPreviewCase &operator=(const RecentPreviewCase &) = delete;
};

}  // namespace

// A recent document's preview is read off the main thread: the chooser (and with it the
// program's launch) waits for none, each recent item shows the stand-in picture until its
// preview arrives, and a preview that takes longer than the bound is not shown at all.
TEST(TemplateChooserRecentPreviews, AreReadOffTheMainThreadAndGivenUpAfterTheirTime)
{
    struct Case {
        const char *name;
        double readingSeconds;
        bool shown;
    };
    // The second case is placed relative to the chooser's own bound, so it stays too late if that
    // bound changes.
    const Case cases[] = {
        {"read in time", 1.0, true},
        {"read too late", LMTemplateWindowController::recentPreviewSeconds + 1.0, false},
    };
    const QImage noPreview = QVXExtension::applicationImageNamed(QStringLiteral("NoPreview.jpg"));
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir folder;
        const QString package = writePackage(folder.filePath(QStringLiteral("Recent.Quorvanta")), QVariantMap{});
        QDir().mkpath(package + QStringLiteral("/QuickLook"));
        // A plain red picture stays red when it is scaled, so a single pixel is enough to
        // recognise the preview later.
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(package + QStringLiteral("/QuickLook/Preview.png"));
        platform::foundation::ManualClock clock;
        const RecentPreviewCase installed(package, &clock);
        // The reading waits until the test lets it go (at most a minute, so that a chooser that
        // wrongly waits for it makes the test fail instead of hang; a case that fails lets it
        // go as it ends). What it touches it owns, as it may outlive a failed case.
        std::promise<void> letGo;
        // A std::function needs a callable that can be copied, which a plain future would prevent.
        // If the case returns early, destroying the promise makes the shared state ready, and
        // wait_for() returns.
        const std::shared_future<void> released = letGo.get_future().share();
        // Set on the reading thread and looked at on the main one, hence the atomic; shared
        // ownership keeps it alive for a reading that outlasts the case.
        const auto read = std::make_shared<std::atomic<bool>>(false);
        // Held by the reader alone once the chooser has started reading: it expires when the
        // reading's work has ended, its result handed to the main thread by then.
        auto reading = std::make_shared<int>(0);
        const std::weak_ptr<int> readingWork = reading;
        LMTemplateWindowController::setRecentPreviewReaderForTesting([released, read, reading](const QString &path, const QSize &bounds) {
            released.wait_for(std::chrono::minutes(1));
            const platform::foundation::Bundle bundle(path);
            const QImage preview = VXBundleManager::previewForBundle(&bundle, bounds);
            *read = true;
            return preview;
        });
        // Drops the test's own reference, without which the weak pointer could never expire.
        reading.reset();
        {
            // The inner scope ends the controller before the clock and the folder it works with go
            // away.
            LMDocumentController controller;
            controller.awakeFromNib();
            controller.finishLaunching({});
            LMTemplateWindowController *chooser = controller.templateWindowController();
            // The pile may not exist yet while launching, so it is tested before its items are
            // counted. Reaching this state with the reading still held back is what shows that the
            // launch does not wait for it.
            ASSERT_TRUE(testsupport::spinEventLoopUntil(
                [chooser] { return chooser->isVisible() && chooser->stackView() && chooser->stackView()->gridItems().size() == 1; }));
            EXPECT_FALSE(*read);
            VXGridItem *item = chooser->stackView()->gridItems().front();
            // Built the same way as the picture the item should show, fitted to the size of the
            // chooser's previews, so the two can be compared pixel by pixel.
            const QImage standIn = QVXExtension::fittedWithin(noPreview, chooser->itemPreviewPixels());
            EXPECT_EQ(item->image(), standIn);
            // The installed function holds a copy of the token as well. Taking it out leaves only
            // the copy in the running reading; otherwise the wait for expiry below would not
            // succeed. It has to come after the item has appeared, when the reading has been
            // handed out.
            LMTemplateWindowController::setRecentPreviewReaderForTesting({});

            // The clock moves before the reading is let go, so the reading seems to have lasted
            // this long without the test waiting. The other way round it could finish with no time
            // passed, and the late preview would be shown.
            clock.advance(test.readingSeconds);
            letGo.set_value();
            ASSERT_TRUE(testsupport::spinEventLoopUntil([&readingWork] { return readingWork.expired(); }));
            // Without this, the late case could pass merely because nothing had been read.
            EXPECT_TRUE(*read);
            // The main queue runs its work in order: once this has run, so has the reading's.
            const auto queueReached = std::make_shared<bool>(false);
            platform::foundation::MainQueue::async([queueReached] { *queueReached = true; });
            ASSERT_TRUE(testsupport::spinEventLoopUntil([queueReached] { return *queueReached; }));
            // Asked for again instead of trusting the earlier pointer, as the arrival of a preview
            // may change the pile's items.
            item = chooser->stackView()->gridItems().front();
            EXPECT_EQ(item->image().pixel(0, 0) == qRgb(255, 0, 0), test.shown);
            EXPECT_EQ(item->image() == standIn, !test.shown);
        }
    }
}
