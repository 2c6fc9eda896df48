#include "application/editing/LMHolderGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace LMHolderGeometry;

TEST(HolderGeometry, AnglesComeIntoOneTurnAndValuesIntoTheirLimits)
{
    struct Case {
        double given, angle;
    } cases[] = {{-90, 270}, {725, 5}, {360, 0}, {0, 0}, {-720.5, 359.5}, {NAN, 0}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(normalisedRotation(c.given), c.angle) << c.given;
    EXPECT_DOUBLE_EQ(clampedScale(20), 10);
    EXPECT_DOUBLE_EQ(clampedScale(0.001), 0.01);
    EXPECT_DOUBLE_EQ(clampedScale(0.5), 0.5);
    EXPECT_DOUBLE_EQ(clampedAspectRatio(100), 20);
    EXPECT_DOUBLE_EQ(clampedAspectRatio(0), 0.05);
    EXPECT_TRUE(differs(0.5, 0.51));
    EXPECT_TRUE(differs(0.5, 0.49));
    EXPECT_FALSE(differs(0.5, 0.50004));
}

TEST(HolderGeometry, SlowRendersRaiseTheDivisorAndAFastOneLowersIt)
{
    double last = 0.2;
    double factor = adaptedRenderTimeFactor(1.0, last, 0.2, 1.0);
    EXPECT_DOUBLE_EQ(factor, 3.0);  // round(√8)
    EXPECT_DOUBLE_EQ(last, 0.0);
    factor = adaptedRenderTimeFactor(factor, last, 0.001, 1.0);
    EXPECT_DOUBLE_EQ(factor, 2.0);
    // After a reset a single slow render is only remembered.
    last = 0;
    EXPECT_DOUBLE_EQ(adaptedRenderTimeFactor(1.0, last, 0.2, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(last, 0.2);
    // Never beyond ten times the screen scale.
    last = 100;
    EXPECT_DOUBLE_EQ(adaptedRenderTimeFactor(5.0, last, 100, 2.0), 20.0);
}

namespace {

QPointF map(const CropPlan &plan, QPointF point)
{
    return plan.transform.map(point);
}

}  // namespace

TEST(HolderGeometry, ASquareImageFitsInsideAWideHolderOrFillsIt)
{
    const QRectF square(0, 0, 100, 100);
    ImageTransform transform;
    transform.inside = true;
    CropPlan plan = cropPlan(square, QSizeF(200, 100), 1.0, transform, false);
    EXPECT_EQ(plan.cropSize, QSizeF(200, 100));
    // Full height, bands of 50 left and right.
    EXPECT_NEAR(map(plan, {0, 0}).x(), 50, 1e-9);
    EXPECT_NEAR(map(plan, {100, 100}).x(), 150, 1e-9);
    EXPECT_NEAR(map(plan, {0, 0}).y(), 0, 1e-9);
    EXPECT_NEAR(map(plan, {100, 100}).y(), 100, 1e-9);

    transform.inside = false;
    plan = cropPlan(square, QSizeF(200, 100), 1.0, transform, false);
    // Full width, cut by 50 at top and bottom.
    EXPECT_NEAR(map(plan, {0, 0}).x(), 0, 1e-9);
    EXPECT_NEAR(map(plan, {100, 100}).x(), 200, 1e-9);
    EXPECT_NEAR(map(plan, {0, 0}).y(), -50, 1e-9);
    EXPECT_NEAR(map(plan, {100, 100}).y(), 150, 1e-9);
}

TEST(HolderGeometry, AFlippedImageIsMirroredBeforeItIsTurned)
{
    ImageTransform transform;
    transform.flipped = true;
    transform.rotation = 90;
    transform.inside = false;
    const CropPlan plan = cropPlan(QRectF(0, 0, 100, 100), QSizeF(100, 100), 1.0, transform, false);
    // The image's lower-left corner goes to the lower right by the mirror, then a quarter turn
    // counter-clockwise takes it to the upper right.
    const QPointF corner = map(plan, {0, 0});
    EXPECT_NEAR(corner.x(), 100, 1e-9);
    EXPECT_NEAR(corner.y(), 100, 1e-9);
}

TEST(HolderGeometry, HighQualityScalingKeepsTheCropExtent)
{
    ImageTransform transform;
    transform.scale = 1.7;
    const CropPlan plain = cropPlan(QRectF(0, 0, 400, 300), QSizeF(120, 80), 2.0, transform, false);
    const CropPlan fine = cropPlan(QRectF(0, 0, 400, 300), QSizeF(120, 80), 2.0, transform, true);
    EXPECT_DOUBLE_EQ(plain.lanczosScale, 1.0);
    EXPECT_NEAR(fine.cropSize.width() * fine.lanczosScale, plain.cropSize.width(), 1e-9);
    EXPECT_NEAR(fine.cropSize.height() * fine.lanczosScale, plain.cropSize.height(), 1e-9);
}

TEST(HolderGeometry, TheCentreSnapsWithinFivePoints)
{
    // A tiny image in a 200 × 100 holder, its centre 4 or 6 points right of the centre line.
    const QSizeF holder(200, 100);
    const QSizeF image(10, 10);
    ImageTransform transform;
    transform.scale = 0.001;
    const QPointF near(0.5 + 4.0 / 200, 0.3);
    const QPointF far(0.5 + 6.0 / 200, 0.3);
    // Its nearest feature, a corner a twentieth of a point beside the centre, lands on the line.
    EXPECT_NEAR(snapImageCenter(near, holder, image, transform).x(), 0.5, 0.05 / 200 + 1e-12);
    EXPECT_DOUBLE_EQ(snapImageCenter(far, holder, image, transform).x(), far.x());
    // Vertically the centre line is the only target near the image, and 0.3 is 20 points off.
    EXPECT_DOUBLE_EQ(snapImageCenter(near, holder, image, transform).y(), 0.3);
}

TEST(HolderGeometry, CornersSnapToTheNearestEdgeAndTheScaleMeetsIt)
{
    const QSizeF holder(100, 100);
    const QSizeF image(100, 100);
    const Snap snap = snapAt({0.5, 0.5}, 0.98, holder, image, 0, false);
    EXPECT_NEAR(snap.points[2].x(), 0.01, 1e-12);
    EXPECT_DOUBLE_EQ(snap.targets[2].x(), 0.0);
    EXPECT_NEAR(snap.distances[2].x(), -0.01, 1e-12);
    ImageTransform transform;
    transform.inside = false;
    EXPECT_NEAR(snapImageScale(0.98, holder, image, transform), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(snapImageScale(0.5, holder, image, transform), 0.5);
}

TEST(HolderGeometry, TheLargestCanvasWidthShowsTheImageAtItsOwnSize)
{
    // An image of 2000 × 1000 filling a square canvas uses 1000 × 1000 of its pixels; fitting
    // inside it uses all 2000 across.
    EXPECT_NEAR(maxCanvasWidth({2000, 1000}, {400, 400}, {1, 1}, 1.0, false), 1000, 1e-9);
    EXPECT_NEAR(maxCanvasWidth({2000, 1000}, {400, 400}, {1, 1}, 1.0, true), 2000, 1e-9);
    // Zoomed in twice it is enlarged above half that.
    EXPECT_NEAR(maxCanvasWidth({2000, 1000}, {400, 400}, {1, 1}, 2.0, false), 500, 1e-9);
    // A holder of half the canvas width needs a canvas twice as wide.
    EXPECT_NEAR(maxCanvasWidth({1000, 1000}, {400, 400}, {0.5, 0.5}, 1.0, true), 2000, 1e-9);
}

// On a canvas that is not square the holder's sizes are fractions of two different lengths: at
// the width found, the crop of the holder on that canvas draws the image at its own size.
TEST(HolderGeometry, OnAWideOrTallCanvasTheLargestWidthDrawsTheImageAtItsOwnSize)
{
    struct Case {
        const char *name;
        QSizeF image;
        QSizeF canvas;
        QSizeF holder;
        double scale;
        bool inside;
        double width;
    } cases[] = {
        {"3:2 photo filling a 3:2 holder on a 3:2 canvas", {300, 200}, {600, 400}, {0.3, 0.3}, 1.0, false, 1000},
        {"square photo filling a square holder on a 2:1 canvas", {1000, 1000}, {800, 400}, {0.5, 1}, 1.0, false, 2000},
        {"square photo filling a square holder on a 1:2 canvas", {1000, 1000}, {400, 800}, {1, 0.5}, 1.0, false, 1000},
        {"2:1 photo inside a square holder on a 2:1 canvas", {2000, 1000}, {800, 400}, {0.5, 1}, 1.0, true, 4000},
        {"square photo zoomed twice in half a 16:9 canvas", {900, 900}, {1600, 900}, {0.5, 1}, 2.0, false, 800},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double width = maxCanvasWidth(c.image, c.canvas, c.holder, c.scale, c.inside);
        EXPECT_NEAR(width, c.width, 1e-9);
        const double height = width * c.canvas.height() / c.canvas.width();
        ImageTransform transform;
        transform.scale = c.scale;
        transform.inside = c.inside;
        const CropPlan plan = cropPlan(QRectF(QPointF(), c.image),
                                       {c.holder.width() * width, c.holder.height() * height}, 1.0, transform, true);
        EXPECT_NEAR(plan.lanczosScale, 1.0, 1e-9);
    }
}

TEST(HolderGeometry, TheWatermarkNarrowsOnWideCanvases)
{
    struct Case {
        double ratio;
    } cases[] = {{1.0}, {16.0 / 9.0}};
    for (const Case &c : cases) {
        const Watermark mark = watermark(c.ratio, QSizeF(420, 120));
        const double shrink = std::pow(c.ratio, 0.75);
        EXPECT_NEAR(mark.size.width(), 0.21 / shrink, 1e-12);
        EXPECT_NEAR(mark.margin, 0.02 / shrink, 1e-12);
        // Its proportions stay those of the image on the canvas.
        EXPECT_NEAR(mark.size.width() * c.ratio / mark.size.height(), 420.0 / 120.0, 1e-9);
        const QPointF centre = watermarkPosition(mark, c.ratio, mark.size.height());
        EXPECT_NEAR(1 - (centre.x() + mark.size.width() / 2), mark.margin, 1e-12);
        EXPECT_NEAR(centre.y() - mark.size.height() / 2, mark.margin * c.ratio, 1e-12);
    }
    EXPECT_DOUBLE_EQ(watermark(1.0, {10, 10}).size.width(), 0.21);
    EXPECT_DOUBLE_EQ(watermark(1.0, {10, 10}).margin, 0.02);
}
