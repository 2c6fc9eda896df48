/*
 * Feeds images to the shared previewer through its static show functions and reads the outcome
 * back from the one instance behind them. Titles, history and index live in that single object, so
 * each test starts from freshPreviewer(), which removes what an earlier test left. The images are
 * plain fills, told apart by their sizes in titles and size checks. The tests go from numbered
 * names through the bounded history and its buttons to recipes, layers and views turned into
 * images.
 */
#include "library/help/VXImagePreviewer.h"

#include "library/foundation/ImageLoading.h"
#include "library/foundation/ImageRecipeBitmaps.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace {

// The fill is needed because a new QImage holds uninitialised pixels.
QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::darkCyan);
    return image;
}

// The shared previewer, emptied and back at the default history size.
VXImagePreviewer &freshPreviewer()
{
    VXImagePreviewer &previewer = VXImagePreviewer::sharedImagePreviewer();
    // A test may leave another size behind, as the history test does with 0, and the next one
    // counts on room for ten.
    previewer.setHistorySize(10);
    previewer.clearHistory();
    return previewer;
}

}  // namespace

// The counter of names runs through the whole program, whatever was shown before: each named
// image takes the next number, an unnamed one none.
TEST(ImagePreviewer, NamesCountAcrossAllImages)
{
    VXImagePreviewer &previewer = freshPreviewer();
    const std::optional<QString> first = VXImagePreviewer::showImage(filled(4, 3), QStringLiteral("Result"));
    ASSERT_TRUE(first && first->startsWith(QStringLiteral("Result.Previewer"))) << first.value_or(QString()).toStdString();
    bool isNumber = false;
    // The number depends on what ran earlier in the process, so it is read from the returned name:
    // "Result.Previewer7" gives 7, and the later name is compared with that.
    const qulonglong number = first->sliced(QStringLiteral("Result.Previewer").size()).toULongLong(&isNumber);
    ASSERT_TRUE(isNumber && number >= 1) << first->toStdString();
    EXPECT_EQ(previewer.title(), QStringLiteral("Image Previewer (Result): 4 x 3"));
    // Without a name nothing is returned, yet the image is shown: the title changes and drops the
    // bracketed name.
    EXPECT_EQ(VXImagePreviewer::showImage(filled(2, 2), std::nullopt), std::nullopt);
    EXPECT_EQ(previewer.title(), QStringLiteral("Image Previewer: 2 x 2"));
    EXPECT_EQ(previewer.window()->windowTitle(), previewer.title());
    EXPECT_EQ(VXImagePreviewer::showImage(filled(5, 3), QStringLiteral("Result")), QStringLiteral("Result.Previewer%1").arg(number + 1));
    EXPECT_EQ(previewer.currentName(), QStringLiteral("Result"));
}

TEST(ImagePreviewer, KeepsTheNewestImagesOfItsHistory)
{
    VXImagePreviewer &previewer = freshPreviewer();
    // Widths run from 11 to 22. With room for ten, stages 1 and 2 fall out, which leaves Stage 3
    // at index 0 and Stage 12 at index 9.
    for (int i = 1; i <= 12; ++i)
        VXImagePreviewer::showImage(filled(10 + i, 7), QStringLiteral("Stage %1").arg(i));
    EXPECT_EQ(previewer.count(), 10);
    EXPECT_EQ(previewer.index(), 9);
    EXPECT_EQ(previewer.title(), QStringLiteral("Image Previewer (Stage 12): 22 x 7"));
    EXPECT_TRUE(previewer.window()->isVisible());

    // Stepping stops at both ends.
    EXPECT_FALSE(previewer.hasNext());
    previewer.nextImage();
    EXPECT_EQ(previewer.index(), 9);
    previewer.setIndex(0);
    EXPECT_EQ(previewer.currentName(), QStringLiteral("Stage 3"));
    EXPECT_FALSE(previewer.hasPrevious());
    previewer.previousImage();
    EXPECT_EQ(previewer.index(), 0);

    // The buttons step through it and follow the ends.
    auto *next = previewer.outlet<QPushButton>(QStringLiteral("nextButton"));
    auto *previous = previewer.outlet<QPushButton>(QStringLiteral("previousButton"));
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);
    EXPECT_FALSE(previous->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(previewer.index(), 2);
    EXPECT_TRUE(previous->isEnabled());

    // A size of 0 keeps one image: the newest.
    previewer.setHistorySize(0);
    // The previewer stood at index 2, on Stage 5. Trimming drops that image too, so the index has
    // to move to the one that is left.
    EXPECT_EQ(previewer.historySize(), 1u);
    EXPECT_EQ(previewer.count(), 1);
    EXPECT_EQ(previewer.currentName(), QStringLiteral("Stage 12"));

    QTest::mouseClick(previewer.outlet<QPushButton>(QStringLiteral("clearButton")), Qt::LeftButton);
    EXPECT_EQ(previewer.count(), 0);
    EXPECT_EQ(previewer.window()->windowTitle(), QStringLiteral("Image Previewer"));
    EXPECT_FALSE(previewer.outlet<QPushButton>(QStringLiteral("saveButton"))->isEnabled()) << "nothing to save";
}

TEST(ImagePreviewer, RecipesLayersAndViews)
{
    VXImagePreviewer &previewer = freshPreviewer();
    // Created before the calls below, since the warnings are looked up in what it records.
    platform::foundation::LogCapture log;
    // Each empty source gives no name and leaves the history untouched, as the count of 0 below
    // confirms.
    EXPECT_EQ(VXImagePreviewer::showCIImage(platform::imaging::Image(), QStringLiteral("Empty")), std::nullopt);
    EXPECT_EQ(VXImagePreviewer::showImage(QImage(), QStringLiteral("Null")), std::nullopt);
    EXPECT_EQ(VXImagePreviewer::showLayer(nullptr, QStringLiteral("None")), std::nullopt);
    EXPECT_EQ(VXImagePreviewer::showView(nullptr, QStringLiteral("None")), std::nullopt);
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Previewing (null) image with name Empty")));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Previewing Null image with name Null")));
    EXPECT_EQ(previewer.count(), 0);

    // A recipe's name gains " (sRGB)" ahead of the numbered suffix.
    const std::optional<QString> recipe = VXImagePreviewer::showCIImage(QVXExtension::ciImage(filled(6, 4)), QStringLiteral("Merge"));
    ASSERT_TRUE(recipe);
    EXPECT_TRUE(recipe->startsWith(QStringLiteral("Merge (sRGB).Previewer"))) << recipe->toStdString();
    EXPECT_EQ(previewer.currentImage().size(), QSize(6, 4));

    platform::animation::Layer layer;
    layer.setBounds(QRectF(0, 0, 9.7, 5));
    layer.setBackgroundColor(Qt::red);
    ASSERT_TRUE(VXImagePreviewer::showLayer(&layer, QStringLiteral("Target")));
    // The fraction is cut off, not rounded: a width of 9.7 gives 9 pixels.
    EXPECT_EQ(previewer.currentImage().size(), QSize(9, 5));
    EXPECT_EQ(previewer.currentImage().pixelColor(4, 2), QColor(Qt::red));

    QWidget view;
    // A view with no width is still drawn one pixel wide, so 0 x 8 becomes 1 x 8.
    view.resize(0, 8);
    ASSERT_TRUE(VXImagePreviewer::showView(&view, QStringLiteral("Merged Image")));
    EXPECT_EQ(previewer.currentImage().size(), QSize(1, 8));
    EXPECT_EQ(previewer.currentName(), QStringLiteral("Merged Image"));
}
