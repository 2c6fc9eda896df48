/*
 * Draws three image-based views into images and checks single pixels, so that an error in placing,
 * tiling or stretching shows up as a wrong colour. The pattern view is tested with a tile that
 * encodes its own row number, and the three-part bar with one plain colour for each part. The
 * column view is also checked for keeping mouse presses away from its parent.
 */
#include "library/views/VX3PartImageView.h"
#include "library/views/VXColumnView.h"
#include "library/views/VXPatternView.h"

#include "DrawnView.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

namespace {

// A tile whose rows are told apart by their red level (the row index times 4).
QImage rowCodedTile(int width, int height)
{
    // Red reaches 255 at most, so the coding holds for tiles up to 64 rows high, where the last
    // row gives 63 * 4 = 252.
    QImage tile(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            tile.setPixel(x, y, qRgb(y * 4, 0, 0));
    return tile;
}

TEST(PatternView, TheFirstRowOfTilesMeetsTheTopEdge)
{
    VXPatternView pattern;
    pattern.resize(150, 100);
    // The view is 100 high and the tile 32, which does not divide evenly. Three whole rows and 4
    // spare pixels make it visible from which edge the tiling starts.
    pattern.setImage(rowCodedTile(64, 32));
    const QImage image = drawnView(pattern);
    // In y-up terms the first row runs from y 68 to 100: the tile's top row is the view's top.
    EXPECT_EQ(qRed(image.pixel(10, 0)), 0);
    EXPECT_EQ(qRed(image.pixel(10, 31)), 31 * 4);
    EXPECT_EQ(qRed(image.pixel(10, 32)), 0) << "the next row starts under it";
    // Column 70 lies in the second tile, which starts at 64.
    EXPECT_EQ(qRed(image.pixel(70, 5)), 5 * 4) << "tiles repeat across";

    pattern.setColor(platform::foundation::Color::deviceRGB(0, 0, 1, 1));
    EXPECT_EQ(drawnView(pattern).pixel(10, 10), image.pixel(10, 10)) << "the setter only stores";
    // A new colour needs an explicit request to redraw; until then the old drawing stays.
    pattern.setNeedsDisplay();
    EXPECT_EQ(drawnView(pattern).pixel(10, 10), qRgb(0, 0, 255)) << "the tint lies over the pattern";
}

TEST(ColumnView, DrawsTheRowsBackgroundAndSwallowsClicks)
{
    QWidget parent;
    parent.resize(200, 200);
    int pressesReachingTheParent = 0;
    struct PressCounter : QObject {
        int *count;
        QObject *watched;
        bool eventFilter(QObject *object, QEvent *event) override
        {
            if (object == watched && event->type() == QEvent::MouseButtonPress)
                ++*count;
            // Returning false lets the event go on as usual, so counting does not change what the
            // parent receives.
            return false;
        }
    } counter;
    counter.count = &pressesReachingTheParent;
    counter.watched = &parent;
    parent.installEventFilter(&counter);
    auto *column = new VXColumnView(&parent);
    column->setGeometry(0, 0, 100, 200);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // Qt passes a mouse press that a widget ignores on to its parent, so a count of 0 means that
    // the column accepted it.
    QTest::mouseClick(column, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(pressesReachingTheParent, 0);
    QTest::mouseClick(&parent, Qt::LeftButton, {}, QPoint(150, 50));
    EXPECT_EQ(pressesReachingTheParent, 1) << "the counter does see clicks beside the column";

    const QRgb pixel = drawnView(*column).pixel(50, 50);
    // 0.949 * 255 is about 242; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(qRed(pixel), 0.949 * 255, 1);
    EXPECT_EQ(qAlpha(pixel), 255);
    EXPECT_FALSE(column->image().isNull()) << "the noise pattern is kept";
}

TEST(ThreePartImageView, EndsKeepTheirSizeAndTheMiddleStretchesAlongTheBottom)
{
    VX3PartImageView bar;
    // The ends take 10 and 15 of the 100 pixels, leaving columns 10 to 84 for the middle. The
    // images are 20 high in a bar of 30, so they cover rows 10 to 29, and the probes sit on both
    // sides of each seam.
    bar.resize(100, 30);
    QImage left(10, 20, QImage::Format_ARGB32), mid(1, 20, QImage::Format_ARGB32), right(15, 20, QImage::Format_ARGB32);
    left.fill(Qt::red);
    mid.fill(Qt::green);
    right.fill(Qt::blue);
    bar.setLeftImg(left);
    bar.setMidImg(mid);
    bar.setRightImg(right);
    const QImage image = drawnView(bar);
    struct Probe {
        QPoint at;
        QRgb colour;
    };
    for (const Probe &p : {Probe{{5, 25}, qRgb(255, 0, 0)}, Probe{{9, 10}, qRgb(255, 0, 0)},
                           Probe{{10, 25}, qRgb(0, 255, 0)}, Probe{{84, 25}, qRgb(0, 255, 0)},
                           Probe{{85, 25}, qRgb(0, 0, 255)}, Probe{{99, 10}, qRgb(0, 0, 255)}})
        EXPECT_EQ(image.pixel(p.at), p.colour) << p.at.x() << "," << p.at.y();
    EXPECT_EQ(qAlpha(image.pixel(50, 5)), 0) << "nothing above the images";
}

}  // namespace
