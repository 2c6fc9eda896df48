/*
 * Exercises one grid item on its own: fitting its picture into a cell, reading an image file in
 * the background, drawing its buttons and title, and turning mouse input into delegate calls. File
 * reading happens in stages: setImageFile accepts the path, a worker reads the header, the item
 * takes its proportions, and the pixels follow. Those results arrive through the event loop, so
 * the tests wait with it running before they look. A recorder stands in as the delegate, and small
 * image files are written to temporary folders.
 */
#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridItemDelegate.h"
#include "library/views/VXVignetteLayer.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/WorkerThreads.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QMimeData>
#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using platform::foundation::LogCapture;

namespace {

// Keeps what the item reports, in order. Lists are used where the sequence of states matters and
// plain counters where the number of calls is enough.
class ItemRecorder : public QObject, public VXGridItemDelegate {
public:
    // The state is read from the item during the call, so the list also shows that the item had
    // already changed when it told its delegate.
    void gridItemWasSelected(VXGridItem *item) override { selections.append(item->selected()); }
    void gridItemWasExecuted(VXGridItem *) override { ++executions; }
    void gridItemShouldRemove(VXGridItem *) override { ++removals; }
    void gridItemChangedPinState(VXGridItem *, bool pinned) override { pins.append(pinned); }
    void gridItemChangedHoverState(VXGridItem *, bool hovered) override { hovers.append(hovered); }

    QList<bool> selections;
    int executions = 0;
    int removals = 0;
    QList<bool> pins;
    QList<bool> hovers;
};

QImage opaque(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// A JPEG whose EXIF data asks for a quarter turn clockwise (orientation 6).
QByteArray turnedJpeg(int width, int height)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    opaque(width, height).save(&buffer, "JPEG");
    const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "011200030000000100060000" "00000000");
    // The explicit length of 6 keeps the two zero bytes, at which an ordinary C string would end.
    QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    // The segment's length field counts its own two bytes but not the marker: 6 + 26 + 2 = 34.
    const int length = app1.size() + 2;
    // Prepending builds the front backwards: low length byte, then high byte, then the marker,
    // which leaves marker, high, low in the file.
    app1.prepend(char(length & 0xff)).prepend(char(length >> 8)).prepend("\xff\xe1", 2);
    // The first two bytes of a JPEG are its start marker; the segment has to come directly after
    // them.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

}  // namespace

TEST(GridItemTest, FitsTheImageIntoItsCell)
{
    struct Case {
        QSize image;
        QRectF expected;
    };
    // The longer side fills the 200-point cell and the other is centred. 400 by 200 becomes 200 by
    // 100 with (200 - 100) / 2 = 50 above it; 100 by 300 becomes 66.7 by 200 with 66.7 to its
    // left.
    const Case cases[] = {
        {{400, 200}, {0, 50, 200, 100}},
        {{100, 300}, {200.0 / 3, 0, 200.0 / 3, 200}},
        {{200, 200}, {0, 0, 200, 200}},
    };
    for (const Case &c : cases) {
        VXGridItem item;
        item.setImage(opaque(c.image.width(), c.image.height()));
        item.setupInRect(QRectF(0, 0, 200, 200), false);
        // The widget's frame is the fitted rectangle widened to whole pixels.
        EXPECT_TRUE(item.frame().contains(c.expected)) << c.image.width();
        // Widening to whole pixels adds less than one pixel on each side, so 2 is the upper limit.
        EXPECT_LE(item.frame().width() - c.expected.width(), 2) << c.image.width();
        EXPECT_LE(item.frame().height() - c.expected.height(), 2) << c.image.width();
        EXPECT_EQ(VXGridItem::fittedRect(QRectF(0, 0, 200, 200), double(c.image.width()) / c.image.height()), c.expected);
    }
    // Without a picture there are no proportions to fit, and setupInRect leaves the frame the item
    // was built with.
    VXGridItem empty;
    empty.setupInRect(QRectF(0, 0, 200, 200), false);
    EXPECT_EQ(empty.frame(), QRectF(0, 0, 100, 100)) << "no image: the frame stays";
}

TEST(GridItemTest, PlacesAFileBeforeDecodingItAtTheCellsSize)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("turned.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(turnedJpeg(400, 200));
    // Closed before the item gets the path, so that the buffered bytes are on disk when a worker
    // reads them.
    file.close();

    VXGridItem item;
    // The call answers at once whether the file can be used, while its size and pixels come later.
    // A missing file, tried at the end, is refused straight away.
    ASSERT_TRUE(item.setImageFile(path, QSize(100, 100)));
    item.setupInRect(QRectF(0, 0, 200, 200), false);
    EXPECT_TRUE(item.imageFileSize().isEmpty()) << "the header is read off the main thread";
    EXPECT_EQ(item.frame(), QRectF(0, 0, 200, 200)) << "the whole cell until the proportions are known";
    // The header's size, turned by the orientation, places the item before its pixels are shown.
    QRectF frameWhenRead;
    // Starts as true so that the check below fails if the signal never comes.
    bool pixelsWhenRead = true;
    QObject::connect(&item, &VXGridItem::imageFileHeaderRead, [&] {
        frameWhenRead = item.frame();
        pixelsWhenRead = !item.image().isNull();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item.image().isNull(); }, 5000));
    // The file holds 400 by 200 pixels and the quarter turn makes that 200 by 400, ratio 0.5. In
    // the 200-point cell this is 100 wide, starting at x = 50; in the requested 100 by 100 pixels
    // it is 50 by 100.
    EXPECT_EQ(item.imageFileSize(), QSize(200, 400));
    EXPECT_DOUBLE_EQ(item.aspectRatio(), 0.5);
    EXPECT_EQ(frameWhenRead, QRectF(50, 0, 100, 200));
    EXPECT_FALSE(pixelsWhenRead);
    EXPECT_EQ(item.frame(), QRectF(50, 0, 100, 200));
    EXPECT_EQ(item.image().size(), QSize(50, 100)) << "decoded upright at the asked size";
    EXPECT_FALSE(item.setImageFile(folder.filePath(QStringLiteral("missing.jpg"))));
}

TEST(GridItemTest, AFileThatIsNotAnImageLeavesTheItemWithoutAPicture)
{
    QTemporaryDir folder;
    const QString photoPath = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(opaque(300, 100).save(photoPath));
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // One file has plain text under an image name, one has no bytes and one stops within its
    // header. Each exists, so setImageFile accepts it and the failure shows up while reading.
    const Case cases[] = {
        {"notes.jpg", QByteArray("these are words, not pixels\n")},
        {"empty.png", QByteArray()},
        {"cut.jpg", QByteArray::fromHex("ffd8ffe000104a46494600")},
    };
    for (const Case &c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();

        // The item showed a photo before: that picture must not stand for the new file.
        VXGridItem item;
        ASSERT_TRUE(item.setImageFile(photoPath, QSize(150, 150)));
        item.setupInRect(QRectF(0, 0, 150, 150), false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !item.image().isNull(); }, 5000)) << c.name;

        QSignalSpy headers(&item, &VXGridItem::imageFileHeaderRead);
        QSignalSpy pixels(&item, &VXGridItem::imageDecoded);
        EXPECT_TRUE(item.setImageFile(path, QSize(150, 150))) << c.name << ": the file is there";
        // The old picture is dropped by setImageFile itself, before the event loop has run.
        EXPECT_TRUE(item.image().isNull()) << c.name;
        // The header signal is also sent when reading fails, which gives the test, and other
        // listeners, an end to wait for.
        ASSERT_TRUE(headers.wait(5000)) << c.name;
        EXPECT_TRUE(item.imageFile().isEmpty()) << c.name << ": forgotten";
        EXPECT_TRUE(item.imageFileSize().isEmpty()) << c.name;
        // The 300 by 100 photo had been fitted to a band 50 high at y = 50; once the file is given
        // up, the item goes back to filling its cell.
        EXPECT_EQ(item.frame(), QRectF(0, 0, 150, 150)) << c.name << ": it keeps its cell";
        // Asking again reads nothing more and brings no picture.
        item.loadImageIfNeeded();
        // Nothing is expected to happen, so there is no event to wait for and a fixed pause has to
        // do.
        QTest::qWait(100);
        EXPECT_EQ(headers.count(), 1) << c.name;
        EXPECT_EQ(pixels.count(), 0) << c.name;
        EXPECT_TRUE(item.image().isNull()) << c.name;
    }
}

TEST(GridItemTest, AHeaderOrPixelsArrivingAfterTheReadingStoppedAreDropped)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(opaque(400, 200).save(path));
    // Every worker is held until the items have been told to stop, so that each read is still
    // waiting or under way then.
    const int workers = platform::foundation::WorkerThreads::count();
    QSemaphore started;
    QSemaphore gate;
    for (int i = 0; i < workers; ++i)
        platform::foundation::WorkerThreads::start([&] {
            started.release();
            gate.acquire();
        });
    // Returns once each blocking task has started. Until then a free worker could pick up a read
    // and finish it before the item is told to stop.
    started.acquire(workers);

    VXGridItem stopped;
    // This item is left alone as the control: it must still get its picture from the same file.
    VXGridItem reading;
    auto *deleted = new VXGridItem;
    for (VXGridItem *item : {&stopped, &reading, deleted}) {
        ASSERT_TRUE(item->setImageFile(path, QSize(100, 100)));
        item->setupInRect(QRectF(0, 0, 100, 100), false);
    }
    QSignalSpy headers(&stopped, &VXGridItem::imageFileHeaderRead);
    QSignalSpy pixels(&stopped, &VXGridItem::imageDecoded);
    QCoreApplication::processEvents();  // the reads are handed to the (held) workers
    stopped.stopReadingImageFile();
    // Deleting an item with a read outstanding is the harder case: the late result must not reach
    // the freed object.
    delete deleted;
    gate.release(workers);

    // Once this picture is there, results are getting through again, so zero signals on the
    // stopped item mean its results were dropped. The short pause leaves time for slower workers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reading.image().isNull(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(headers.count(), 0);
    EXPECT_EQ(pixels.count(), 0);
    EXPECT_TRUE(stopped.imageFileSize().isEmpty());
    EXPECT_TRUE(stopped.image().isNull());
    EXPECT_EQ(stopped.frame(), QRectF(0, 0, 100, 100)) << "not moved by a late header";
    // 400 by 200 in a 100-point cell is 50 high, centred at y = 25.
    EXPECT_EQ(reading.frame(), QRectF(0, 25, 100, 50));
}

TEST(GridItemTest, ButtonsAndTitleFollowTheSettings)
{
    VXGridItem plain(0);
    EXPECT_EQ(plain.titleLayer(), nullptr);
    EXPECT_EQ(plain.removeLayer(), nullptr);
    EXPECT_EQ(plain.pinLayer(), nullptr);

    // titleAlways keeps the band visible without hovering, while the buttons exist from the start
    // but remain transparent.
    VXGridItem full(VXGridItem::pinButton | VXGridItem::removeButton | VXGridItem::titleBand | VXGridItem::titleAlways);
    full.resize(200, 150);
    full.show();
    ASSERT_NE(full.removeLayer(), nullptr);
    // Positions for a 200 by 150 item: buttons keep 5 points from the edges, so the pin button
    // starts at 200 - 5 - 29 = 166 and the title band at 150 - 25 = 125.
    EXPECT_EQ(full.removeLayer()->frame(), QRectF(5, 5, 20, 20)) << "top left";
    EXPECT_EQ(full.pinLayer()->frame(), QRectF(166, 5, 29, 20)) << "top right";
    EXPECT_EQ(full.titleLayer()->frame(), QRectF(0, 125, 200, 25)) << "bottom band";
    EXPECT_EQ(full.titleLayer()->opacity(), 1);
    EXPECT_EQ(full.removeLayer()->opacity(), 0);
    EXPECT_FALSE(full.removeLayer()->contents().isNull()) << "the button artwork is found";
    full.setTitle(QStringLiteral("Summer"));
    EXPECT_FALSE(full.titleLayer()->contents().isNull());
}

TEST(GridItemTest, SelectionAddsAVignetteAndTellsTheDelegate)
{
    ItemRecorder recorder;
    VXGridItem item(VXGridItem::selectable);
    item.setImage(opaque(50, 50));
    item.setDelegate(&recorder);
    item.setSelected(true);
    ASSERT_NE(item.selectionLayer(), nullptr);
    // The vignette is the first sublayer, which places it beneath the item's other sublayers.
    EXPECT_EQ(item.layer().sublayers().front().get(), item.selectionLayer());
    EXPECT_EQ(item.layer().borderWidth(), 3);
    // Selecting an already selected item is not reported again: the recorder ends with one true
    // and one false.
    item.setSelected(true);
    item.setSelected(false);
    EXPECT_EQ(item.selectionLayer(), nullptr);
    EXPECT_EQ(item.layer().borderWidth(), 1);
    EXPECT_EQ(recorder.selections, (QList<bool>{true, false}));
}

TEST(GridItemTest, ClicksSelectExecuteRemoveAndPin)
{
    struct Case {
        const char *name;
        unsigned settings;
        QPoint at;
        bool doubleClick;
        QList<bool> selections;
        int executions;
        int removals;
        QList<bool> pins;
    };
    const unsigned all = VXGridItem::pinButton | VXGridItem::removeButton | VXGridItem::selectable | VXGridItem::executable;
    // On a 100-point item the remove button covers 5 to 25 and the pin button 66 to 95 across, so
    // x = 15 and x = 80 hit them and (50, 60) hits neither. A press on a button does not select,
    // even when the item is selectable. A single click executes when the item is not selectable;
    // with both settings it takes a double click.
    const Case cases[] = {
        {"single click selects", all, {50, 60}, false, {true}, 0, 0, {}},
        {"double click selects, then executes", all, {50, 60}, true, {true}, 1, 0, {}},
        {"executable only", VXGridItem::executable, {50, 60}, false, {}, 1, 0, {}},
        {"no settings ignores clicks", 0, {50, 60}, true, {}, 0, 0, {}},
        {"remove button", all, {15, 15}, false, {}, 0, 1, {}},
        {"pin button", all, {80, 15}, false, {}, 0, 0, {true}},
    };
    for (const Case &c : cases) {
        ItemRecorder recorder;
        VXGridItem item(c.settings);
        item.setImage(opaque(100, 100));
        item.setDelegate(&recorder);
        item.show();
        // A first move to a corner makes the second one a real change of position, so that the
        // item sees the pointer before the click.
        QTest::mouseMove(&item, QPoint(1, 1));
        QTest::mouseMove(&item, c.at);
        if (c.doubleClick) {
            QTest::mouseClick(&item, Qt::LeftButton, {}, c.at);
            QTest::mouseDClick(&item, Qt::LeftButton, {}, c.at);
            QTest::mouseRelease(&item, Qt::LeftButton, {}, c.at);
        } else {
            QTest::mouseClick(&item, Qt::LeftButton, {}, c.at);
        }
        EXPECT_EQ(recorder.selections, c.selections) << c.name;
        EXPECT_EQ(recorder.executions, c.executions) << c.name;
        EXPECT_EQ(recorder.removals, c.removals) << c.name;
        EXPECT_EQ(recorder.pins, c.pins) << c.name;
        EXPECT_FALSE(recorder.hovers.isEmpty()) << c.name << ": hovering is reported in every case";
    }
}

TEST(GridItemTest, HoverShowsTheButtons)
{
    ItemRecorder recorder;
    QWidget window;
    window.resize(300, 300);
    VXGridItem item(VXGridItem::removeButton | VXGridItem::titleBand, &window);
    item.setGeometry(50, 50, 100, 100);
    item.setDelegate(&recorder);
    window.show();
    QTest::mouseMove(&window, QPoint(100, 100));
    QTest::mouseMove(&item, QPoint(50, 50));
    // value() yields false for a missing entry, so an absent report fails the check instead of
    // reading past the list.
    EXPECT_EQ(recorder.hovers.value(0), true);
    EXPECT_TRUE(item.hovered());
    EXPECT_EQ(item.removeLayer()->opacity(), 1);
    QTest::mouseMove(&item, QPoint(15, 15));
    // Holding a copy keeps the hover picture alive, so its cache key stays its own when the two
    // are compared.
    const QImage hoverImage = item.removeLayer()->contents();
    QTest::mouseMove(&item, QPoint(60, 60));
    EXPECT_NE(item.removeLayer()->contents().cacheKey(), hoverImage.cacheKey()) << "the hover artwork goes away";
    // The item starts at (50, 50), so this point is outside it. The title has no titleAlways
    // setting and fades out with the hover.
    QTest::mouseMove(&window, QPoint(5, 5));
    EXPECT_EQ(recorder.hovers.value(1), false);
    EXPECT_EQ(item.titleLayer()->opacity(), 0);
}

TEST(GridItemTest, DragCarriesTheFileAndInsideTheBundleItsPath)
{
    struct Case {
        QString path;
        bool local;
    };
    const Case cases[] = {
        {QStringLiteral("/tmp/elsewhere/photo.jpg"), false},
        {platform::foundation::Bundle::main().path() + QStringLiteral("/NoImage.jpg"), true},
    };
    for (const Case &c : cases) {
        VXGridItem item;
        item.setImage(opaque(40, 20));
        item.setContext(c.path);
        // The caller owns the returned data, and the pasteboard reads it through a plain pointer,
        // so it has to outlive the pasteboard.
        std::unique_ptr<QMimeData> data(item.dragData());
        ASSERT_TRUE(data);
        platform::appkit::Pasteboard pasteboard(data.get());
        // The file URL is offered in both cases; the local type is added just for a path inside
        // the application's bundle.
        EXPECT_EQ(pasteboard.fileURLs(), QList<QUrl>{QUrl::fromLocalFile(c.path)});
        EXPECT_EQ(pasteboard.hasType(VXGridItem::localImagePasteboardType), c.local) << qPrintable(c.path);
        if (c.local) {
            EXPECT_EQ(pasteboard.propertyList(VXGridItem::localImagePasteboardType)->toString(), c.path);
        }
    }
    VXGridItem numbered;
    // A number names no file, so there is nothing to drag: the result is null and the reason is
    // logged.
    numbered.setContext(7);
    LogCapture log;
    EXPECT_EQ(numbered.dragData(), nullptr);
    EXPECT_TRUE(log.contains(VXGridItem::contextTypeWarning));
}

TEST(GridItemTest, SortTagsThatCannotBeComparedAreLogged)
{
    VXGridItem item;
    LogCapture log;
    item.setSortTag(3);
    item.setSortTag(QStringLiteral("b"));
    EXPECT_FALSE(log.contains(QStringLiteral("SortTag")));
    // The tag is logged as unsuitable but stored all the same, as the last check shows.
    item.setSortTag(QVariant::fromValue(QSizeF(1, 2)));
    EXPECT_TRUE(log.contains(QStringLiteral("SortTag does not respond")));
    EXPECT_EQ(item.sortTag(), QVariant::fromValue(QSizeF(1, 2)));
}
