#include "platform/imaging/ProcessorPicture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <vector>

using platform::imaging::ProcessorPicture;

namespace {

// A picture whose pixel (x, y) holds x and y in its red and green, made over whatever is asked.
QImage numbered(const QRect &pixels)
{
    QImage made(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x)
            made.setPixel(x, y, qRgb((pixels.x() + x) & 0xff, (pixels.y() + y) & 0xff, 0));
    }
    return made;
}

}  // namespace

// Read in strips from the top down, as a scene written in strips reads it, a large picture is
// made a band of several strips at a time and never whole; every strip finds its own pixels.
TEST(ProcessorPicture, ReadInStripsALargeOneIsMadeABandAtATime)
{
    const int width = int(ProcessorPicture::wholeArea / 500) + 1;
    const QRect area(0, 0, width, 1000);
    constexpr int stripRows = 20;
    std::vector<QRect> made;
    const ProcessorPicture picture(area, [&made](const QRect &pixels) {
        made.push_back(pixels);
        return numbered(pixels);
    });
    for (int top = 0; top < area.height(); top += stripRows) {
        // Each strip reads a row beyond it on either side, as bilinear reads do.
        const QRect strip = QRect(0, top - 1, width, stripRows + 2).intersected(area);
        QPoint origin;
        const QImage pixels = picture.over(strip, &origin);
        ASSERT_TRUE(QRect(origin, pixels.size()).contains(strip)) << top;
        const QPoint last = strip.bottomRight() - origin;
        EXPECT_EQ(QColor(pixels.pixel(last)).green(), strip.bottom() & 0xff) << top;
    }
    ASSERT_FALSE(made.empty());
    EXPECT_GT(made.size(), 1u);
    // Far fewer makes than strips, none of them whole.
    EXPECT_LE(made.size(), size_t(area.height() / stripRows / 4));
    for (const QRect &band : made)
        EXPECT_LT(band.height(), area.height() / 2);
}

// A small picture is made whole at the first part asked, and kept for every part asked after.
TEST(ProcessorPicture, ASmallOneIsMadeWholeOnce)
{
    const QRect area(0, 0, 30, 200);
    int makes = 0;
    const ProcessorPicture picture(area, [&makes](const QRect &pixels) {
        ++makes;
        return numbered(pixels);
    });
    QPoint origin;
    for (const QRect &part : {QRect(0, 0, 30, 22), QRect(0, 150, 30, 20), area}) {
        EXPECT_EQ(picture.over(part, &origin).size(), area.size());
        EXPECT_EQ(origin, QPoint(0, 0));
    }
    EXPECT_EQ(makes, 1);
}

// Read in tiles, row of tiles after row, as an evaluation draws a scene, a large picture is made
// a band across its width at a time: the tiles beside the one that asked find their pixels in it,
// so that each pixel is made about once, and no band holds more than the parts of a few tiles.
TEST(ProcessorPicture, ReadInTilesALargeOneHasEachPixelMadeAboutOnce)
{
    constexpr int tileSide = 64;
    const int width = tileSide * 8;
    const int height = int(ProcessorPicture::wholeArea / width) * 2;
    const QRect area(0, 0, width, height);
    std::vector<QRect> made;
    const ProcessorPicture picture(area, [&made](const QRect &pixels) {
        made.push_back(pixels);
        return numbered(pixels);
    });
    int tiles = 0;
    for (int top = 0; top < height; top += tileSide) {
        for (int left = 0; left < width; left += tileSide, ++tiles) {
            // Each tile reads a pixel beyond it on every side, as bilinear reads do.
            const QRect tile = QRect(left - 1, top - 1, tileSide + 2, tileSide + 2).intersected(area);
            QPoint origin;
            const QImage pixels = picture.over(tile, &origin);
            ASSERT_TRUE(QRect(origin, pixels.size()).contains(tile)) << left << ", " << top;
            const QPoint last = tile.bottomRight() - origin;
            EXPECT_EQ(QColor(pixels.pixel(last)).red(), tile.right() & 0xff) << left << ", " << top;
            EXPECT_EQ(QColor(pixels.pixel(last)).green(), tile.bottom() & 0xff) << left << ", " << top;
        }
    }
    // Not a make for every tile, and no more pixels made than the area and the rows that tiles'
    // reads share; none of them whole.
    EXPECT_LT(made.size() * 4, size_t(tiles));
    qint64 pixelsMade = 0;
    for (const QRect &band : made) {
        pixelsMade += qint64(band.width()) * band.height();
        EXPECT_LE(qint64(band.width()) * band.height(), qint64(ProcessorPicture::bandParts) * (tileSide + 2) * (tileSide + 2));
    }
    EXPECT_LE(pixelsMade, qint64(width) * height * 5 / 4);
}
