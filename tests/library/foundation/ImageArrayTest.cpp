/*
 * Checks how VXImageArray keeps its current index, takes dropped files, stands in a placeholder
 * and announces changes. The fixture writes real PNG files into a temporary folder and hands their
 * paths to the list. The last test also needs the event loop: index changes are announced through
 * the shared NotificationCenter only once events are processed, so counts are read after
 * processEvents().
 */
#include "library/browsers/VXImageArray.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using platform::foundation::LogCapture;
using platform::foundation::NotificationCenter;

namespace {

class ImageArrayTest : public ::testing::Test {
protected:
    QStringList photos(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            // The width grows with the index, so a test can tell from a loaded image which photo
            // of a batch it is.
            QImage image(10 + i, 10, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            // The batch number keeps a second call in one test from overwriting the first:
            // photo0-0.png, then photo1-0.png.
            paths.append(folder.filePath(QStringLiteral("photo%1-%2.png").arg(made).arg(i)));
            image.save(paths.last());
        }
        ++made;
        return paths;
    }

    QTemporaryDir folder;
    int made = 0;
};

}  // namespace

TEST_F(ImageArrayTest, IndexStaysWithinTheList)
{
    VXImageArray list;
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_FALSE(list.hasNext());
    EXPECT_FALSE(list.hasPrevious());
    list.next();
    list.previous();
    // With no images there is nothing to clamp to, so the index stays at 0.
    list.setCurrentIndex(5);
    EXPECT_EQ(list.currentIndex(), 0);

    for (const QString &path : photos(3))
        list.addImageAtPath(path);
    list.setCurrentIndex(2);
    list.next();
    EXPECT_EQ(list.currentIndex(), 2);
    EXPECT_FALSE(list.hasNext());
    EXPECT_TRUE(list.hasPrevious());
    list.setCurrentIndex(0);
    list.previous();
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_TRUE(list.hasNext());
    list.setCurrentIndex(99);
    EXPECT_EQ(list.currentIndex(), 2);

    // A drop appends and then selects the last added image: 3 + 2 images give index 4, the second
    // photo of its batch, 10 + 1 = 11 wide.
    EXPECT_TRUE(list.droppedFiles(photos(2)));
    EXPECT_EQ(list.currentIndex(), 4);
    EXPECT_EQ(list.currentImage()->nsImage().width(), 11);
    EXPECT_EQ(list.currentImage()->cacheStrategy(), VXCachedImage::CacheStrategy::DropAfterFiveMinutes);
}

TEST_F(ImageArrayTest, DropsThatAddNothingAreRefused)
{
    VXImageArray list;
    LogCapture log;
    EXPECT_FALSE(list.droppedFiles({folder.filePath(QStringLiteral("missing.png"))}));
    EXPECT_FALSE(list.droppedFiles({}));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(VXImageArray::acceptedFileExtensions(),
              (QStringList{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("tif"), QStringLiteral("gif"),
                           QStringLiteral("tiff")}));
}

TEST_F(ImageArrayTest, EmptyListShowsThePlaceholder)
{
    VXImageArray list;
    const auto placeholder = list.currentImage();
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder, list.placeholder());
    EXPECT_FALSE(placeholder->nsImage().isNull());

    QImage mine(3, 3, QImage::Format_RGB32);
    mine.fill(Qt::black);
    list.setPlaceholder(VXCachedImage::cachedNSImage(mine, VXCachedImage::CacheStrategy::KeepInMemory));
    EXPECT_EQ(list.currentImage()->nsImage().size(), QSize(3, 3));
}

TEST_F(ImageArrayTest, ChangesInOnePassAreAnnouncedOnce)
{
    VXImageArray list;
    int announced = 0;
    int navigation = 0;
    QObject::connect(&list, &VXImageArray::navigationChanged, [&] { ++navigation; });
    const auto token = NotificationCenter::defaultCenter().addObserver(
        VXImageArray::currentChangedNotification, &list, [&](const auto &) { ++announced; });

    for (const QString &path : photos(4))
        list.addImageAtPath(path);
    list.setCurrentIndex(1);
    list.setCurrentIndex(3);
    // The index went 1, 3, 2 without a return to the event loop, which must leave a single
    // announcement pending.
    list.previous();
    EXPECT_EQ(announced, 0);
    QCoreApplication::processEvents();
    // A second pass would bring out a further announcement still in the queue.
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, 1);
    EXPECT_GE(navigation, 4);

    list.setCurrentIndex(2);  // unchanged: nothing to announce
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, 1);
    list.selectLast();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, 2);
    // The observer captures local counters by reference, so it must leave the shared center before
    // they go out of scope.
    NotificationCenter::defaultCenter().removeObserver(token);
}
