/*
 * Checks a view that shows grid items as a leaning pile of layers: their order and fan, the
 * sideways jitter, the clicks it reports, its shadow strip and where the cards end up on screen.
 * Items made by thumbnail are handed to the stack, and the helpers then read positions back from
 * the layers the stack built for them. The fixture gives the stack a fixed seed and shows its
 * window before items are added. The parameterized test at the end builds its own window for each
 * shape, because it varies the size, the aspect ratio and the number of items.
 */
#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXStackView.h"
#include "library/browsers/VXStackViewDelegate.h"
#include "library/browsers/VXViewClasses.h"
#include "library/views/VX3DLayer.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/InterfaceLoader.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// Acts as the stack's delegate and counts the selections reported, so a test can tell no click,
// one click and repeated clicks apart.
class StackRecorder : public QObject, public VXStackViewDelegate {
public:
    void didSelectStackView(VXStackView *) override { ++selections; }
    int selections = 0;
};

// Makes a plain coloured item of 160 by 90, a 16:9 picture. The context is the item's identity in
// the pile: adding a second item with an equal context replaces the first. The stack becomes the
// parent when the item is added.
VXGridItem *thumbnail(const QVariant &context, QColor colour = Qt::red)
{
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(colour);
    return VXGridItem::gridItem(image, QString(), context, 0);
}

// The rise and sideways jitter of an item in the pile, y up.
QPointF offset(const VXStackView *stack, const VXGridItem *item)
{
    // Mapping the origin through the layer's transform leaves just the shift. Layer y grows
    // downward, so the sign is turned: a layer moved by -18 gives a rise of 18.
    const auto moved = stack->pileLayer(item)->transform().map(0, 0, 0).projected();
    return {moved.x(), -moved.y()};
}

class StackViewTest : public ::testing::Test {
protected:
    // The fixed seed makes the jitter the same in each run. The stack is 320 wide and 300 high,
    // and the numbers in the tests below rest on that size.
    void SetUp() override
    {
        window.resize(400, 400);
        stack = new VXStackView(&window);
        stack->setGeometry(0, 100, 320, 300);
        stack->setSeed(1234);
        window.show();
    }

    // Parent of the stack, which is deleted with it. The pointer below must not be deleted by
    // hand.
    QWidget window;
    VXStackView *stack = nullptr;
};

}  // namespace

TEST_F(StackViewTest, FansOutTheTopTwentyItems)
{
    stack->addGridItem(thumbnail(0), false);
    auto items = stack->gridItems();
    // A lone item still rises by 18, the same rise the items below the fan have in a larger pile.
    EXPECT_DOUBLE_EQ(offset(stack, items[0]).y(), 18);
    EXPECT_EQ(stack->pileLayer(items[0])->shadowOpacity(), 0.5);
    // The width is 320 less 10 on either side, which is 300. The height comes from the full width
    // and not from the inset one: 320 / (16 / 9) = 180.
    EXPECT_EQ(stack->baseRect(), QRectF(10, 0, 300, 320 / (16.0 / 9.0)));

    for (int i = 1; i < 25; ++i)
        stack->addGridItem(thumbnail(i), false);
    // The list taken earlier is a copy that holds one item, so it has to be fetched again after
    // the additions.
    items = stack->gridItems();
    ASSERT_EQ(items.size(), 25);
    EXPECT_DOUBLE_EQ(offset(stack, items[0]).y(), 75) << "the top item rises highest";
    // Indices 0 to 19 are the fanned items. The five from 20 on lie at the base rise of 18 and
    // cast no shadow.
    for (int i = 20; i < 25; ++i) {
        EXPECT_DOUBLE_EQ(offset(stack, items[i]).y(), 18) << i;
        EXPECT_EQ(stack->pileLayer(items[i])->shadowOpacity(), 0) << i;
    }
    for (const VXGridItem *item : items) {
        // The jitter lies in a half-open range: -3 may occur, 3 may not.
        EXPECT_GE(offset(stack, item).x(), -3);
        EXPECT_LT(offset(stack, item).x(), 3);
        EXPECT_TRUE(item->isHidden()) << "drawn in the pile, not on its own";
        EXPECT_EQ(item->parentWidget(), stack);
        // The layers are nested three deep: the item's own layer sits in its pile layer, which
        // sits in the container. Moving a pile layer therefore moves the picture with it.
        EXPECT_EQ(item->layer().superlayer(), stack->pileLayer(item));
        EXPECT_EQ(stack->pileLayer(item)->superlayer(), &stack->containerLayer());
    }
    // The two lists run in opposite directions: gridItems starts with the top item, while
    // sublayers are drawn in order and so end with it.
    EXPECT_EQ(stack->containerLayer().sublayers().back().get(), stack->pileLayer(items[0])) << "the top item is drawn last";
}

TEST_F(StackViewTest, RebuildingKeepsTheJitter)
{
    for (int i = 0; i < 5; ++i)
        stack->addGridItem(thumbnail(i), true);
    QList<QPointF> first;
    for (const VXGridItem *item : stack->gridItems())
        first.append(offset(stack, item));
    // Rebuilds the layers with the same items, which must give back the same offsets. Fresh random
    // values here would make the pile jump at each update.
    stack->updateLayers();
    QList<QPointF> second;
    for (const VXGridItem *item : stack->gridItems())
        second.append(offset(stack, item));
    EXPECT_EQ(first, second);
    // Shows that there is jitter at all. Without it the comparison above would also hold for a
    // pile where the sideways offsets are all zero.
    EXPECT_NE(first[0].x(), first[1].x());
}

TEST_F(StackViewTest, AnEqualContextMovesTheItemToTheTop)
{
    stack->addGridItem(thumbnail(QStringLiteral("a")), false);
    stack->addGridItem(thumbnail(QStringLiteral("b")), false);
    // A separate object with the context of the first item. The list goes from b, a to the new a,
    // b, and comparing pointers shows that the new object took the place of the old one.
    VXGridItem *again = thumbnail(QStringLiteral("a"));
    stack->addGridItem(again, false);
    const auto items = stack->gridItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], again);
    EXPECT_EQ(items[1]->context(), QStringLiteral("b"));
}

TEST_F(StackViewTest, AnEmptyPileNeedsNoHeightNorPointer)
{
    EXPECT_EQ(stack->neededHeight(), 0);
    EXPECT_TRUE(stack->trackingRect().isNull());
    EXPECT_EQ(stack->shadowLayer().opacity(), 0);
    stack->addGridItem(thumbnail(1), false);
    EXPECT_GT(stack->neededHeight(), 0);
    EXPECT_FALSE(stack->trackingRect().isNull());
    EXPECT_EQ(stack->shadowLayer().opacity(), 1) << "made in code: the strip shows at once";
    // Emptying the pile must bring back the state checked at the start: no height and no visible
    // shadow.
    stack->removeAllItems();
    EXPECT_EQ(stack->neededHeight(), 0);
    EXPECT_EQ(stack->shadowLayer().opacity(), 0);
}

TEST_F(StackViewTest, OnlyAClickOnThePileIsReported)
{
    StackRecorder recorder;
    stack->setDelegate(&recorder);
    QTest::mouseClick(stack, Qt::LeftButton, {}, QPoint(160, 290));
    EXPECT_EQ(recorder.selections, 0) << "no items: nothing to select";
    stack->addGridItem(thumbnail(1), false);
    // The tracking top is measured up from the bottom edge, while mouse positions count down from
    // the top. In a stack 300 high, a top of 200 lies at y 100, so the two clicks below would land
    // at 95, just above the pile, and at 105, just inside it.
    const double top = stack->trackingTop();
    ASSERT_GT(top, 0);
    ASSERT_LT(top, 300);
    QTest::mouseClick(stack, Qt::LeftButton, {}, QPoint(160, 300 - int(top) - 5));
    EXPECT_EQ(recorder.selections, 0) << "above the pile";
    QTest::mouseClick(stack, Qt::LeftButton, {}, QPoint(160, 300 - int(top) + 5));
    EXPECT_EQ(recorder.selections, 1);
    EXPECT_EQ(stack->hitTest(QPointF(160, 10)), stack);
    // The stack is 320 wide, so x 400 lies outside it.
    EXPECT_EQ(stack->hitTest(QPointF(400, 10)), nullptr);
}

TEST_F(StackViewTest, ThePileShowsTheItemsImages)
{
    stack->addGridItem(thumbnail(1, Qt::blue), false);
    const QImage drawn = stack->grab().toImage();
    bool blue = false;
    // Searches for one clearly blue pixel and stops at the first. The limit on red is needed
    // because white also has a high blue value.
    for (int y = 0; y < drawn.height() && !blue; ++y)
        for (int x = 0; x < drawn.width() && !blue; ++x)
            blue = drawn.pixelColor(x, y).blue() > 200 && drawn.pixelColor(x, y).red() < 50;
    EXPECT_TRUE(blue);
}

// Makes the stack by class name, as the loader does for a file. Unlike a stack made in code, this
// one keeps its shadow at opacity 0 even with an item in it, until it is told to show it.
TEST(StackViewLoadingTest, AStackFromAnInterfaceFileWaitsToShowItsShadow)
{
    // The lookup by name below depends on this registration.
    registerFoundationViewClasses();
    std::unique_ptr<QWidget> made(platform::appkit::InterfaceLoader::createRegistered(QStringLiteral("VXStackView"), nullptr, QStringLiteral("stack")));
    auto *stack = qobject_cast<VXStackView *>(made.get());
    ASSERT_NE(stack, nullptr);
    stack->resize(300, 300);
    stack->addGridItem(thumbnail(1), false);
    EXPECT_EQ(stack->shadowLayer().opacity(), 0);
    stack->setShadowVisible(true);
    EXPECT_EQ(stack->shadowLayer().opacity(), 1);
}


namespace {

// One case for the geometry test: the size of the stack, the ratio of its pictures and how many
// items are added.
struct PileShape {
    QSize stackSize;
    double aspectRatio;
    int items;
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// PileShape. Without it a failing case would be printed as raw bytes.
void PrintTo(const PileShape &shape, std::ostream *out)
{
    *out << shape.stackSize.width() << "x" << shape.stackSize.height() << " ratio " << shape.aspectRatio << ", "
         << shape.items << " items";
}

// The corners of an item's picture where the stack shows them.
struct Card {
    QPointF topLeft, topRight, bottomLeft, bottomRight;
    // With y growing downward, the larger value is the lower of the two top corners. The edge may
    // be tilted, so corners at 40 and 43 give 43, and bottom takes the higher of its corners in
    // the same way.
    double top() const { return std::max(topLeft.y(), topRight.y()); }
    double bottom() const { return std::min(bottomLeft.y(), bottomRight.y()); }
    QPointF centre() const { return (topLeft + topRight + bottomLeft + bottomRight) / 4; }
};

// Carries the four corners of the picture through the item's layer, its pile layer and the
// container into the stack's coordinates. The corners are kept apart because a leaning card is no
// longer a rectangle, and a bounding box would hide its slant.
Card cardOf(const VXStackView *stack, const VXGridItem *item)
{
    const QRectF picture = item->layer().bounds();
    const auto seen = [&](QPointF corner) { return item->layer().convertPointTo(corner, &stack->layer()); };
    return {seen(picture.topLeft()), seen(picture.topRight()), seen(picture.bottomLeft()), seen(picture.bottomRight())};
}

class PileGeometry : public ::testing::TestWithParam<PileShape> {};

}  // namespace

TEST_P(PileGeometry, CardsLieBackInsideTheStackTheTopOneHighestAndInFront)
{
    const PileShape shape = GetParam();
    QWidget window;
    window.resize(shape.stackSize + QSize(100, 100));
    auto *stack = new VXStackView(&window);
    stack->setGeometry(QRect(QPoint(50, 50), shape.stackSize));
    stack->setAspectRatio(shape.aspectRatio);
    stack->setSeed(99);
    window.show();
    // Only the item added last is blue, and it ends up on top as items[0]. With a single item,
    // that one is the blue one.
    for (int i = 0; i < shape.items; ++i)
        stack->addGridItem(thumbnail(i, i == shape.items - 1 ? Qt::blue : Qt::red), false);
    const QList<VXGridItem *> items = stack->gridItems();
    const QRectF bounds = stack->bounds();
    const double baseHeight = stack->baseRect().height();

    QList<Card> cards;
    for (const VXGridItem *item : items)
        cards.append(cardOf(stack, item));
    for (int i = 0; i < cards.size(); ++i) {
        const Card &card = cards[i];
        for (QPointF corner : {card.topLeft, card.topRight, card.bottomLeft, card.bottomRight})
            EXPECT_TRUE(bounds.contains(corner)) << "item " << i << " corner " << corner.x() << ", " << corner.y();
        // The lowest 18 units of the stack belong to the shadow strip, and no card may reach into
        // them.
        EXPECT_LE(card.bottom(), bounds.bottom() - 18) << "item " << i << " lies above the shadow strip";
        // For the shape 320 wide at 16:9 the base height is 180, so a card has to be seen more
        // than 22.5 high.
        EXPECT_GT(card.bottom() - card.top(), baseHeight / 8) << "item " << i << " is seen at a slant, not edge-on";
        EXPECT_LT(card.topRight.x() - card.topLeft.x(), card.bottomRight.x() - card.bottomLeft.x())
            << "item " << i << " leans back: its far (top) edge is the narrower";
    }
    // Beyond the fanned number the items share one rise, so a strict comparison of neighbours
    // would fail there. With 25 items the loop stops at the fan's end, and with one item it has no
    // pair to compare.
    const int fanned = std::min(int(cards.size()), VXStackView::fannedItems);
    for (int i = 0; i + 1 < fanned; ++i) {
        EXPECT_LT(cards[i].top(), cards[i + 1].top()) << "item " << i << " shows above the one under it";
        EXPECT_LT(cards[i].bottom(), cards[i + 1].bottom()) << "item " << i;
    }
    // The needed height reaches from the bottom of the stack to the top edge of the highest card,
    // give or take one unit.
    EXPECT_NEAR(stack->neededHeight(), bounds.bottom() - cards.first().top(), 1);

    const QImage drawn = stack->grab().toImage();
    // The centre of the top card is also covered by the red ones behind it, so blue here proves
    // the drawing order in pixels and not just in the layer list.
    const QColor middle = drawn.pixelColor(cards.first().centre().toPoint());
    EXPECT_GT(middle.blue(), 200) << "the top item is drawn over the others";
    EXPECT_LT(middle.red(), 50);
}

// The shapes include a pile larger than the fan, with 25 items, and a pile of one.
INSTANTIATE_TEST_SUITE_P(VXStackView, PileGeometry,
                         ::testing::Values(PileShape{QSize(350, 140), 1.2, 5}, PileShape{QSize(350, 140), 16.0 / 9.0, 8},
                                           PileShape{QSize(320, 300), 16.0 / 9.0, 25}, PileShape{QSize(500, 220), 16.0 / 9.0, 1}));
