/*
 * Feeds small hand-made video frames to VideoFramePixels::image and compares pixels of the
 * resulting QImage. solidFrame writes the same Y, U and V samples in three memory layouts, so one
 * table of expected colours serves them all. A uniform RGB frame and an invalid frame cover the
 * remaining paths.
 */
#include "library/movies/VideoFramePixels.h"

#include <gtest/gtest.h>

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cstring>

namespace {

// Takes ints so that samples above 127, such as 240, can be listed without a narrowing error; the
// cast keeps their bit pattern.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray made;
    for (int value : values)
        made.append(char(value));
    return made;
}

// A 4 x 2 frame of one colour given as Y, U, V samples, in the layout named.
QVideoFrame solidFrame(QVideoFrameFormat::PixelFormat layout, int y, int u, int v)
{
    QVideoFrame frame(QVideoFrameFormat(QSize(4, 2), layout));
    // bits() and bytesPerLine() are valid while the frame is mapped. If mapping fails, the invalid
    // frame returned gives a null picture and the caller's size check fails.
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const auto fill = [&frame](int plane, const QByteArray &pattern) {
        // Chroma planes have half the rows, rounded up: a height of 2 gives one row.
        const int rows = plane == 0 ? frame.height() : (frame.height() + 1) / 2;
        for (int row = 0; row < rows; ++row) {
            uchar *line = frame.bits(plane) + row * frame.bytesPerLine(plane);
            // Fills the whole stride, padding included, and stops when another full pattern would
            // run past the end of the line.
            for (int at = 0; at + pattern.size() <= frame.bytesPerLine(plane); at += int(pattern.size()))
                std::memcpy(line + at, pattern.constData(), size_t(pattern.size()));
        }
    };
    switch (layout) {
    case QVideoFrameFormat::Format_YUV420P:
        fill(0, bytes({y}));
        fill(1, bytes({u}));
        fill(2, bytes({v}));
        break;
    case QVideoFrameFormat::Format_NV12:
        fill(0, bytes({y}));
        // NV12 interleaves U and V in its second plane, hence a pattern of two bytes.
        fill(1, bytes({u, v}));
        break;
    case QVideoFrameFormat::Format_YUYV:
        // YUYV packs two pixels that share one U and one V into four bytes of a single plane.
        fill(0, bytes({y, u, y, v}));
        break;
    default:
        break;
    }
    frame.unmap();
    return frame;
}

}  // namespace

// Studio-range BT.601 red, green and grey read the same from the planar, semi-planar and packed
// layouts a decoder hands out.
TEST(VideoFramePixels, YuvLayoutsGiveTheirColours)
{
    const struct {
        // For the grey, (126 - 16) * 255 / 219 is about 128, and U and V at 128 add no colour.
        int y, u, v;
        QColor expected;
    } colours[] = {
        {81, 90, 240, QColor(255, 0, 0)},
        {145, 54, 34, QColor(0, 255, 1)},
        {126, 128, 128, QColor(128, 128, 128)},
    };
    for (auto layout : {QVideoFrameFormat::Format_YUV420P, QVideoFrameFormat::Format_NV12, QVideoFrameFormat::Format_YUYV}) {
        for (const auto &colour : colours) {
            const QImage picture = VideoFramePixels::image(solidFrame(layout, colour.y, colour.u, colour.v));
            ASSERT_EQ(picture.size(), QSize(4, 2)) << int(layout);
            // Opposite corners, so that a mistake in the row stride or the chroma position shows.
            for (const QPoint at : {QPoint(0, 0), QPoint(3, 1)}) {
                const QColor got = picture.pixelColor(at);
                // The tolerance of 2 leaves room for rounding in the conversion.
                EXPECT_NEAR(got.red(), colour.expected.red(), 2) << int(layout) << " y " << colour.y;
                EXPECT_NEAR(got.green(), colour.expected.green(), 2) << int(layout) << " y " << colour.y;
                EXPECT_NEAR(got.blue(), colour.expected.blue(), 2) << int(layout) << " y " << colour.y;
            }
        }
    }
}

TEST(VideoFramePixels, RgbFramesAreCopiedAndUnknownOnesGiveNothing)
{
    QVideoFrame rgb(QVideoFrameFormat(QSize(2, 2), QVideoFrameFormat::Format_BGRX8888));
    ASSERT_TRUE(rgb.map(QVideoFrame::WriteOnly));
    // Eight bytes are two pixels of four bytes. Rows are addressed through bytesPerLine, which may
    // be larger than that.
    for (int row = 0; row < 2; ++row)
        std::memset(rgb.bits(0) + row * rgb.bytesPerLine(0), 0x40, 8);
    rgb.unmap();
    const QImage picture = VideoFramePixels::image(rgb);
    ASSERT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(picture.pixelColor(1, 1).green(), 0x40);
    EXPECT_TRUE(VideoFramePixels::image(QVideoFrame()).isNull());
}
