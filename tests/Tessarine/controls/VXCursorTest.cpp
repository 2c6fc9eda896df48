/*
 * Checks how an angle becomes the index of a cursor picture and how a set of pictures is read from
 * a folder. The index is worked out from angle, period and count alone, while the resize and
 * rotate cursors combine it with the loaded sets and fall back to the arrow if there is no index.
 */
#include "Tessarine/controls/VXCursor.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

using Tessarine::VXCursor;

TEST(VXCursorTest, AnglesPickTheNearestPicture)
{
    struct Case {
        double angle, period;
        int count, index;
    };
    // One picture covers period / count degrees, 22.5 in all of these cases. The quotient is
    // rounded to the nearest whole number, halves upwards, and wrapped: 11.25 gives 0.5 and so 1,
    // -11.25 gives -0.5 and so 0, 170 gives 7.56, so 8, which wraps to 0, and -22.5 gives -1,
    // which wraps to 7.
    const std::vector<Case> cases = {
        {0, 180, 8, 0},     {180, 180, 8, 0},   {-180, 180, 8, 0}, {22.6, 180, 8, 1}, {170, 180, 8, 0},
        {11.25, 180, 8, 1}, {-22.5, 180, 8, 7}, {350, 360, 16, 0}, {348, 360, 16, 15}, {-11.25, 360, 16, 0},
        {720.5, 360, 16, 0},
    };
    for (const Case &test : cases)
        EXPECT_EQ(VXCursor::cursorIndex(test.angle, test.period, test.count), test.index)
            << test.angle << " of " << test.count;
}

TEST(VXCursorTest, NoPictureOrNoFiniteAngleGivesTheArrow)
{
    // -1 means no picture; a count of 0 would leave nothing to divide the period by.
    EXPECT_EQ(VXCursor::cursorIndex(10, 180, 0), -1);
    EXPECT_EQ(VXCursor::cursorIndex(std::nan(""), 180, 8), -1);
    EXPECT_EQ(VXCursor::cursorIndex(std::numeric_limits<double>::infinity(), 360, 16), -1);
    EXPECT_EQ(VXCursor::resizeCursor(std::nan("")).shape(), Qt::ArrowCursor);
}

TEST(VXCursorTest, TheFrameworkHasEightResizeAndSixteenRotatePictures)
{
    EXPECT_EQ(VXCursor::cursors(QStringLiteral("CursorResize")).size(), 8);
    EXPECT_EQ(VXCursor::cursors(QStringLiteral("CursorRotate")).size(), 16);
    const QCursor resize = VXCursor::resizeCursor(45);
    EXPECT_EQ(resize.shape(), Qt::BitmapCursor);
    EXPECT_EQ(resize.hotSpot(), QPoint(12, 12));
    EXPECT_EQ(VXCursor::rotateCursor(90).shape(), Qt::BitmapCursor);
}

TEST(VXCursorTest, FilesThatAreNoImageLeaveNoGap)
{
    QTemporaryDir folder;
    const auto picture = [&](const QString &name, const QSize &size) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::black);
        image.save(folder.filePath(name));
    };
    picture(QStringLiteral("CursorTest00.png"), {10, 10});
    // Name and extension fit, so only the content can rule this file out.
    QFile broken(folder.filePath(QStringLiteral("CursorTest01.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    picture(QStringLiteral("CursorTest02.png"), {20, 12});
    // This file and the next must be skipped for their names: one has another beginning, the other
    // differs only in case.
    picture(QStringLiteral("OtherCursor.png"), {30, 30});
    picture(QStringLiteral("cursortest03.png"), {30, 30});
    const QList<QCursor> set = VXCursor::cursors(QStringLiteral("CursorTest"), folder.path());
    ASSERT_EQ(set.size(), 2);
    // The second cursor comes from the third file, 20 × 12, since the broken one takes up no
    // place. Unequal sides would show width and height being swapped.
    EXPECT_EQ(set[1].hotSpot(), QPoint(10, 6)) << "the hot spot is the picture's centre, x across";
}
