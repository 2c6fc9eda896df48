/*
 * Checks the rules that keep a holder's placement usable: limits on rotation, size, ratio, centre
 * and depth, how bad numbers are dropped, and what can be undone. Values arrive by setters or from
 * a description, and the two paths differ: edits go on the undo stack and have a smallest size,
 * while loading does neither. Some holders are built without a canvas, to check the stored values
 * alone. Others are put on the 1000 x 800 canvas, because pixel ratios and the range of depths
 * depend on it. Conversions to sprite values and snap points follow at the end.
 */
#include "CanvasFixtures.h"

#include <cmath>
#include <limits>

using namespace canvastest;

namespace {

// NaN compares false with everything, so a plain range check would let it through. It needs a test
// of its own wherever numbers come in.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinite = std::numeric_limits<double>::infinity();

}  // namespace

TEST_F(CanvasTest, RotationsAreKeptWithinAFullTurn)
{
    LMPlaceholderView holder(&theme);
    // The stored range is 0 up to but not including 360: -30 becomes 330, and both 720 and -360
    // become 0. The negative full turn matters because adding 360 to a remainder of zero would
    // give 360.
    const struct {
        double given, stored;
    } cases[] = {{-30, 330}, {720, 0}, {361.5, 1.5}, {-360, 0}, {359.99, 359.99}};
    for (const auto &c : cases) {
        holder.setRotationZ(c.given);
        EXPECT_NEAR(holder.rotationZ(), c.stored, 1e-9) << c.given;
        holder.setRotationX(c.given);
        EXPECT_NEAR(holder.rotationX(), c.stored, 1e-9) << c.given;
    }
}

TEST_F(CanvasTest, PlacementChangesBelowTheSmallestStepAreIgnoredAndOthersAreUndoable)
{
    LMPlaceholderView holder(&theme);
    // Both coordinates are only 0.00004 away from the default of 0.5. Such a change leaves the
    // value as it was and puts nothing on the undo stack.
    holder.setPosition({0.50004, 0.49996});
    EXPECT_EQ(holder.position(), QPointF(0.5, 0.5));
    EXPECT_FALSE(undo.canUndo());

    holder.setPositionX(0.7);
    EXPECT_EQ(holder.position(), QPointF(0.7, 0.5));
    holder.setPositionZ(0.3);
    holder.setRotationY(45);
    ASSERT_TRUE(undo.canUndo());
    // The loop runs until the stack is empty, so the test doesn't depend on how many commands the
    // three setters make.
    while (undo.canUndo())
        undo.undo();
    EXPECT_EQ(holder.position(), QPointF(0.5, 0.5));
    EXPECT_EQ(holder.positionZ(), 0);
    EXPECT_EQ(holder.rotationY(), 0);
}

TEST_F(CanvasTest, EditedSizesHaveAFloorAndBoundFieldsHearTheCorrection)
{
    LMPlaceholderView holder(&theme);
    int widthAnnouncements = 0;
    QObject::connect(&holder, &LMBasicImageholderView::valueChanged, [&](const QString &key) {
        // The comparison adds 1 for a width announcement and 0 for any other key.
        widthAnnouncements += key == QStringLiteral("sizeWidth");
    });
    holder.setSize({0, 0});
    EXPECT_EQ(holder.size(), QSizeF(0.02, 0.02));
    EXPECT_EQ(widthAnnouncements, 1);
    pump();
    // The second announcement comes only with the pending pass. A field that has just sent 0 thus
    // hears again, after its own edit is over, that the value became 0.02.
    EXPECT_EQ(widthAnnouncements, 2);

    // Loading takes sizes as they are.
    holder.setUndoEnabled(false);
    holder.setSize({0.01, 0.3});
    EXPECT_EQ(holder.size(), QSizeF(0.01, 0.3));
}

TEST_F(CanvasTest, AspectRatioIsLimitedAndAProportionalHolderKeepsItsArea)
{
    LMPlaceholderView loose(&theme);
    // The ratio is held between 0.05 and 20. The first entry names std::pair so that the type of
    // the list can be deduced from it.
    for (const auto &[given, stored] : {std::pair{100.0, 20.0}, {0.01, 0.05}, {2.5, 2.5}}) {
        loose.setAspectRatio(given);
        EXPECT_DOUBLE_EQ(loose.aspectRatio(), stored);
    }
    loose.setAspectRatio(notANumber);
    // NaN is ignored rather than limited, so the ratio set last, 2.5, stays.
    EXPECT_DOUBLE_EQ(loose.aspectRatio(), 2.5);

    LMPlaceholderView *holder = addHolder({0.5, 0.5}, {0.5, 0.5});
    holder->setProportional(true);
    // Turning proportional on takes the ratio from the present pixel size: 0.5 * 1000 over 0.5 *
    // 800 is 500 / 400 = 1.25.
    EXPECT_DOUBLE_EQ(holder->aspectRatio(), 1.25);
    // The area is measured in pixels, as the fractions of width and height have different scales.
    const auto area = [&] { return holder->size().width() * 1000 * holder->size().height() * 800; };
    const double before = area();
    holder->setAspectRatio(100);
    EXPECT_DOUBLE_EQ(holder->aspectRatio(), 20);
    // The area of 500 * 400 = 200000 pixels at a ratio of 20 gives 2000 x 100, a size of 2.0 by
    // 0.125. The tolerance is relative because the area is a large number.
    EXPECT_NEAR(area(), before, 1e-6 * before);
    EXPECT_NEAR(holder->size().width() * 1000 / (holder->size().height() * 800), 20, 1e-9);
}

TEST_F(CanvasTest, ProportionalSizesFollowTheCanvas)
{
    LMPlaceholderView holder(&theme);
    holder.setUndoEnabled(false);
    holder.setSize({0.5, 0.3});
    holder.setAspectRatio(2);
    holder.setUndoEnabled(true);
    // While the holder is not proportional, the ratio is only stored, and the size is returned
    // unchanged for any canvas.
    EXPECT_EQ(holder.sizeForGlobalSize({1000, 500}), QSizeF(0.5, 0.3));
    holder.setProportional(true);
    // No canvas of more than 10 pixels yet: the ratio stays.
    EXPECT_DOUBLE_EQ(holder.aspectRatio(), 2);
    // The width leads: 0.5 * 1000 = 500 pixels, divided by the ratio 2 gives 250, which is 0.5 of
    // a height of 500.
    EXPECT_EQ(holder.sizeForGlobalSize({1000, 500}), QSizeF(0.5, 0.5));
    // A width of 5 pixels asks for a height of 2.5, or 0.0005 of 5000, so the floor of 0.02 takes
    // over.
    EXPECT_EQ(holder.sizeForGlobalSize({10, 5000}), QSizeF(0.5, 0.02));
}

TEST_F(CanvasTest, DescriptionsRoundTripAndBadNumbersCountAsMissing)
{
    LMPlaceholderView holder(&theme);
    holder.setupWithDictionary({{QStringLiteral("location.x"), 0.25},
                                {QStringLiteral("location.y"), notANumber},
                                {QStringLiteral("location.z"), 0.1},
                                {QStringLiteral("rotation.x"), -30},
                                {QStringLiteral("rotation.y"), infinite},
                                {QStringLiteral("rotation.z"), 12.5},
                                {QStringLiteral("size.width"), 0.3},
                                {QStringLiteral("aspectRatio"), notANumber}});
    // A NaN is treated like a key that isn't there: y keeps the default 0.5, just as the height
    // does, which the description leaves out.
    EXPECT_EQ(holder.position(), QPointF(0.25, 0.5));
    EXPECT_DOUBLE_EQ(holder.positionZ(), 0.1);
    EXPECT_DOUBLE_EQ(holder.rotationX(), 330);
    EXPECT_DOUBLE_EQ(holder.rotationY(), 0);
    EXPECT_EQ(holder.size(), QSizeF(0.3, 0.5));
    // A missing ratio reads as 0 and is raised to the smallest.
    EXPECT_DOUBLE_EQ(holder.aspectRatio(), 0.05);
    // Loading a description must not be something the user can undo.
    EXPECT_FALSE(undo.canUndo());

    QVariantMap resources;
    const QVariantMap saved = holder.saveDictionaryWithResources(resources, true);
    LMPlaceholderView again(&theme);
    again.setupWithDictionary(saved);
    QVariantMap resourcesAgain;
    // The second save is compared with the first, not with the input, because loading normalises:
    // -30 is saved as 330 and the bad numbers are replaced.
    EXPECT_EQ(again.saveDictionaryWithResources(resourcesAgain, true), saved);
    EXPECT_EQ(saved.value(QStringLiteral("proportional")), QVariant(false));
    EXPECT_EQ(saved.value(QStringLiteral("rotation.x")).toDouble(), 330);
}

// Sizes and centres, edited or read from a description (a damaged one, or a recovery copy made
// before the bound), stay where the largest holder still reaches the canvas and its picture
// stays within memory; a proportional holder of a narrow shape gives way in its width.
TEST_F(CanvasTest, SizesAndCentresStayWithinWhatTheCanvasShows)
{
    const double largest = LMPlaceholderModel::maximalSize;
    LMPlaceholderView read(&theme);
    read.setupWithDictionary({{QStringLiteral("location.x"), 1e6},
                              {QStringLiteral("location.y"), -1e6},
                              {QStringLiteral("size.width"), 999.99},
                              {QStringLiteral("size.height"), 0.01}});
    // A centre may lie half the largest size outside the canvas. At that limit a holder of the
    // largest size still just touches the edge.
    EXPECT_EQ(read.position(), QPointF(1 + largest / 2, -largest / 2));
    // Read sizes keep no floor, only the ceiling.
    EXPECT_EQ(read.size(), QSizeF(largest, 0.01));
    // A depth past the eye or far behind the canvas is brought where the camera shows the holder
    // once it stands on the canvas.
    for (const double depth : {1e6, -1e6}) {
        auto *deep = new LMPlaceholderView(&theme);
        deep->setupWithDictionary({{QStringLiteral("location.z"), depth}, {QStringLiteral("size.width"), 0.3}});
        // The range of depths depends on the canvas's camera, so the limit can be checked only
        // after the holder has joined it. The canvas, as parent, then deletes the holder.
        deep->setParent(canvas);
        EXPECT_LE(deep->positionZ(), deep->nearestDepthShown()) << depth;
        EXPECT_GE(deep->positionZ(), deep->farthestDepthShown()) << depth;
        EXPECT_NEAR(deep->positionZ(), deep->depthShown(depth), 1e-12) << depth;
    }

    LMPlaceholderView *edited = addHolder({0.5, 0.5}, {0.5, 0.5});
    edited->setSize({999.99, -5});
    // Width and height are limited separately, and an edit, unlike a description, raises the
    // negative height to the floor of 0.02.
    EXPECT_EQ(edited->size(), QSizeF(largest, 0.02));
    edited->setPosition({notANumber, 99});
    // Each coordinate is judged alone: the NaN leaves x at 0.5, while 99 is still taken for y and
    // cut to the limit.
    EXPECT_EQ(edited->position(), QPointF(0.5, 1 + largest / 2));

    // On the 1000 x 800 canvas a holder of ratio 0.05 four canvases wide would be 100 tall.
    edited->setSize({0.5, 0.5});
    edited->setProportional(true);
    edited->setAspectRatio(0.05);
    edited->setSize({largest, largest});
    // The height is bounded as well, and the width shrinks with it to keep the ratio. At a height
    // of four canvases, 3200 pixels, the width is 160 pixels, or 0.16 of the canvas.
    EXPECT_LE(edited->size().height(), largest);
    EXPECT_NEAR(edited->size().width() * 1000 / (edited->size().height() * 800), 0.05, 1e-9);
}

TEST_F(CanvasTest, SpriteOfAnEvenExtentSitsAtTheCentre)
{
    LMPlaceholderView holder(&theme);
    holder.setPosition({0.75, 0.25});
    holder.setRotationZ(10);
    const QVariantMap sprite = holder.infoForCanvasSize({2000, 1000});
    // Sprite positions count from the middle of the canvas, with 1000 pixels, its height, as the
    // unit on both axes: (0.75 - 0.5) * 2000 / 1000 = 0.5 across and (0.25 - 0.5) * 1000 / 1000 =
    // -0.25 up. The default size of 0.5 gives 1.0 by 0.5 in the same way.
    EXPECT_NEAR(sprite.value(QStringLiteral("location.x")).toDouble(), 0.5, 1e-9);
    EXPECT_NEAR(sprite.value(QStringLiteral("location.y")).toDouble(), -0.25, 1e-9);
    EXPECT_NEAR(sprite.value(QStringLiteral("size.width")).toDouble(), 1.0, 1e-9);
    EXPECT_NEAR(sprite.value(QStringLiteral("size.height")).toDouble(), 0.5, 1e-9);
    // Here 0, 0 stands for the middle of the sprite, where the image layer's anchor uses 0.5, 0.5.
    EXPECT_EQ(sprite.value(QStringLiteral("anchorPoint.x")).toDouble(), 0);
    EXPECT_EQ(sprite.value(QStringLiteral("anchorPoint.y")).toDouble(), 0);
    EXPECT_EQ(sprite.value(QStringLiteral("rotation.z")).toDouble(), 10);
}

TEST_F(CanvasTest, ADraggedHolderNeverSnapsToItself)
{
    LMPlaceholderView *holder = addHolder({0.5, 0.5}, {0.5, 0.5});
    const auto resting = holder->snapPoints();
    EXPECT_NEAR(resting[0].x(), 0.5, 1e-9);
    // Entry 4 is the corner at the high end of both axes: the centre 0.5 plus half the size, 0.25.
    EXPECT_NEAR(resting[4].x(), 0.75, 1e-9);
    EXPECT_NEAR(resting[4].y(), 0.75, 1e-9);
    holder->setDragging(true);
    // The points stay in the list but become infinite, so their distance to any real point is
    // infinite and none of them can be the nearest. Callers can still rely on the indices.
    for (const QPointF &point : holder->snapPoints())
        EXPECT_TRUE(std::isinf(point.x()) && std::isinf(point.y()));
}
