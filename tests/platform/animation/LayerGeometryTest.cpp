#include "platform/animation/Layer.h"
#include "platform/animation/LayerGeometry.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/animation/Transaction.h"
#include "platform/animation/TransformLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform::animation;

namespace {

using std::numbers::pi;

Transform3D perspective(double eyeDistance)
{
    Transform3D t;
    t.m34 = -1 / eyeDistance;
    return t;
}

void expectNear(QPointF actual, QPointF expected, double tolerance, const std::string &what)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
}

// Layers are set up without animations.
class LayerGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        Transaction::begin();
        Transaction::setDisableActions(true);
    }
    void TearDown() override { Transaction::commit(); }
};

}  // namespace

TEST_F(LayerGeometry, PositionAnchorAndBoundsOriginPlaceALayer)
{
    struct Case {
        const char *name;
        QRectF bounds;
        QPointF anchor;
        QPointF position;
        QPointF local;
        QPointF inSuperlayer;
    } cases[] = {
        {"centre anchor", {0, 0, 100, 50}, {0.5, 0.5}, {200, 100}, {0, 0}, {150, 75}},
        {"top-left anchor", {0, 0, 100, 50}, {0, 0}, {200, 100}, {10, 10}, {210, 110}},
        {"bottom-right anchor", {0, 0, 100, 50}, {1, 1}, {200, 100}, {100, 50}, {200, 100}},
        {"bounds origin scrolls the contents", {20, 30, 100, 50}, {0, 0}, {0, 0}, {20, 30}, {0, 0}},
    };
    for (const Case &c : cases) {
        Layer superlayer;
        auto layer = std::make_shared<Layer>();
        superlayer.addSublayer(layer);
        layer->setBounds(c.bounds);
        layer->setAnchorPoint(c.anchor);
        layer->setPosition(c.position);
        expectNear(layer->convertPointTo(c.local, &superlayer), c.inSuperlayer, 1e-12, c.name);
        expectNear(layer->convertPointFrom(c.inSuperlayer, &superlayer), c.local, 1e-12, c.name);
    }
}

TEST_F(LayerGeometry, TransformTurnsAboutTheAnchorPoint)
{
    Layer superlayer;
    auto layer = std::make_shared<Layer>();
    superlayer.addSublayer(layer);
    layer->setBounds({0, 0, 100, 100});
    layer->setPosition({50, 50});
    layer->setAnchorPoint({0, 0});
    layer->setTransform(Transform3D::rotation(pi / 2, 0, 0, 1));
    // The top-left corner stays at the position; the top-right corner swings down.
    expectNear(layer->convertPointTo({0, 0}, &superlayer), {50, 50}, 1e-12, "anchor corner");
    expectNear(layer->convertPointTo({100, 0}, &superlayer), {50, 150}, 1e-12, "turned corner");
    const QRectF frame = layer->frame();
    EXPECT_NEAR(frame.left(), -50, 1e-9);
    EXPECT_NEAR(frame.top(), 50, 1e-9);
    EXPECT_NEAR(frame.width(), 100, 1e-9);
}

TEST_F(LayerGeometry, FrameSetsPositionAndSize)
{
    Layer layer;
    layer.setAnchorPoint({0.25, 0.5});
    layer.setFrame({10, 20, 200, 100});
    EXPECT_EQ(layer.position(), QPointF(60, 70));
    EXPECT_EQ(layer.bounds().size(), QSizeF(200, 100));
    EXPECT_EQ(layer.frame(), QRectF(10, 20, 200, 100));
}

// A layer 200 x 100 at (px, py), turned by angle about y, inside a 400 x 400 layer whose
// sublayer transform puts the eye at distance d: the expected points follow from the matrix
// arithmetic written out by hand.
TEST_F(LayerGeometry, PointsThroughAPerspectiveAndBack)
{
    struct Case {
        double angleDegrees, eyeDistance, px, py;
    } cases[] = {{0, 500, 200, 200}, {30, 500, 200, 200}, {-55, 800, 150, 260}, {75, 400, 210, 190}};
    const QPointF points[] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {37.5, 81.25}, {100, 50}};
    for (const Case &c : cases) {
        Layer container;
        container.setBounds({0, 0, 400, 400});
        container.setPosition({200, 200});
        container.setSublayerTransform(perspective(c.eyeDistance));
        auto layer = std::make_shared<Layer>();
        container.addSublayer(layer);
        layer->setBounds({0, 0, 200, 100});
        layer->setPosition({c.px, c.py});
        const double angle = c.angleDegrees * pi / 180;
        layer->setTransform(Transform3D::rotation(angle, 0, 1, 0));
        for (const QPointF local : points) {
            const double x = local.x() - 100, y = local.y() - 50;
            // Turned about y: x' = x cos, z' = -x sin; moved; perspective about (200, 200).
            const double w = 1 + x * std::sin(angle) / c.eyeDistance;
            const QPointF expected((x * std::cos(angle) + c.px - 200) / w + 200, (y + c.py - 200) / w + 200);
            const std::string what = std::to_string(c.angleDegrees) + " degrees";
            const QPointF projected = layer->convertPointTo(local, &container);
            expectNear(projected, expected, 1e-9, what);
            expectNear(layer->convertPointFrom(projected, &container), local, 1e-9, what + " back");
        }
    }
}

TEST_F(LayerGeometry, ConversionBetweenTiltedSiblingsRoundTrips)
{
    Layer root;
    root.setBounds({0, 0, 1000, 800});
    root.setSublayerTransform(perspective(600));
    auto a = std::make_shared<Layer>(), b = std::make_shared<Layer>();
    root.addSublayer(a);
    root.addSublayer(b);
    a->setBounds({0, 0, 300, 200});
    a->setPosition({400, 300});
    a->setTransform(Transform3D::rotation(0.6, 1, 0, 0).rotated(0.3, 0, 1, 0));
    a->setZPosition(40);
    b->setBounds({0, 0, 120, 90});
    b->setPosition({520, 410});
    b->setTransform(Transform3D::rotation(-0.8, 0, 1, 0).scaled(1.5, 1.5));
    for (const QPointF p : {QPointF(0, 0), QPointF(150, 100), QPointF(290, 10), QPointF(33, 177)}) {
        const QPointF inB = a->convertPointTo(p, b.get());
        // Both routes (a to b, b from a) agree, and the way back lands on the start.
        expectNear(b->convertPointFrom(p, a.get()), inB, 1e-9, "same route");
        expectNear(b->convertPointTo(inB, a.get()), p, 1e-7, "back");
        // Through the common superlayer the point is the same place on screen.
        expectNear(b->convertPointTo(inB, &root), a->convertPointTo(p, &root), 1e-7, "same place");
    }
}

TEST_F(LayerGeometry, NestedLayersAccumulateAndRectanglesEnclose)
{
    Layer root;
    root.setBounds({0, 0, 500, 500});
    auto middle = std::make_shared<Layer>(), inner = std::make_shared<Layer>();
    root.addSublayer(middle);
    middle->addSublayer(inner);
    middle->setBounds({0, 0, 200, 200});
    middle->setPosition({250, 250});
    middle->setTransform(Transform3D::scale(2, 2));
    middle->setSublayerTransform(Transform3D::translation(10, 0));
    inner->setBounds({0, 0, 20, 20});
    inner->setPosition({100, 100});
    // inner's centre: middle's (100, 100) moved by the sublayer transform to (110, 100), then
    // scaled about middle's centre.
    expectNear(inner->convertPointTo({10, 10}, &root), {270, 250}, 1e-12, "nested");
    const QRectF rect = inner->convertRectTo({0, 0, 20, 20}, &root);
    EXPECT_NEAR(rect.width(), 40, 1e-9);
    EXPECT_NEAR(rect.left(), 250, 1e-9);
    EXPECT_EQ(inner->convertRectFrom(rect, &root).toAlignedRect(), QRect(0, 0, 20, 20));
}

TEST_F(LayerGeometry, NullLayerMeansTheSpaceAroundTheRoot)
{
    Layer root;
    root.setBounds({0, 0, 100, 100});
    root.setPosition({500, 500});
    auto child = std::make_shared<Layer>();
    root.addSublayer(child);
    child->setBounds({0, 0, 10, 10});
    child->setPosition({5, 5});
    expectNear(child->convertPointTo({0, 0}, nullptr), {450, 450}, 1e-12, "to outside");
    expectNear(child->convertPointFrom({450, 450}, nullptr), {0, 0}, 1e-12, "from outside");
}

TEST_F(LayerGeometry, TransformLayerKeepsDepthUntilTheFlatteningLayer)
{
    // Two routes to the same picture: a turned layer inside a turned transform layer equals one
    // layer carrying both turns, while a flat (non-transform) container squashes the inner turn.
    const double eye = 500;
    Layer root;
    root.setBounds({0, 0, 400, 400});
    root.setSublayerTransform(perspective(eye));
    auto group = std::make_shared<TransformLayer>();
    root.addSublayer(group);
    group->setBounds({0, 0, 400, 400});
    group->setPosition({200, 200});
    group->setTransform(Transform3D::rotation(0.5, 0, 1, 0));
    auto card = std::make_shared<Layer>();
    group->addSublayer(card);
    card->setBounds({0, 0, 100, 100});
    card->setPosition({200, 200});
    card->setTransform(Transform3D::rotation(0.4, 0, 1, 0));

    auto single = std::make_shared<Layer>();
    root.addSublayer(single);
    single->setBounds({0, 0, 100, 100});
    single->setPosition({200, 200});
    single->setTransform(Transform3D::rotation(0.9, 0, 1, 0));
    for (const QPointF p : {QPointF(0, 0), QPointF(100, 30), QPointF(60, 90)})
        expectNear(card->convertPointTo(p, &root), single->convertPointTo(p, &root), 1e-9, "3D context");

    auto flatGroup = std::make_shared<Layer>();
    root.addSublayer(flatGroup);
    flatGroup->setBounds({0, 0, 400, 400});
    flatGroup->setPosition({200, 200});
    flatGroup->setTransform(Transform3D::rotation(0.5, 0, 1, 0));
    auto flatCard = std::make_shared<Layer>();
    flatGroup->addSublayer(flatCard);
    flatCard->setBounds({0, 0, 100, 100});
    flatCard->setPosition({200, 200});
    flatCard->setTransform(Transform3D::rotation(0.4, 0, 1, 0));
    const QPointF flattened = flatCard->convertPointTo({0, 0}, &root);
    EXPECT_GT(std::abs(flattened.x() - single->convertPointTo({0, 0}, &root).x()), 1.0);
    expectNear(flatCard->convertPointFrom(flattened, &root), {0, 0}, 1e-9, "flattened back");
}

TEST_F(LayerGeometry, PointsBehindTheEyeDoNotUnproject)
{
    // Turned 80 degrees with the eye 200 away, the far end of a 1000 wide layer lies behind the
    // eye. The homography still maps it somewhere, but no line of sight reaches it.
    const Transform3D matrix = Transform3D::translation(-500, -50)
                                   .concatenated(Transform3D::rotation(80 * pi / 180, 0, 1, 0))
                                   .concatenated(perspective(200));
    const QPointF behind(-400 + 500, 50);
    EXPECT_LT(matrix.map(behind.x() - 0, behind.y()).w, 0);
    const QPointF ghost = matrix.planeTransform().map(behind);
    EXPECT_FALSE(layerGeometry::unprojectPoint(ghost, matrix));
    EXPECT_FALSE(layerGeometry::projectPoint(behind, matrix));
    const QPointF visible(900, 50);
    const auto onScreen = layerGeometry::projectPoint(visible, matrix);
    ASSERT_TRUE(onScreen);
    const auto back = layerGeometry::unprojectPoint(*onScreen, matrix);
    ASSERT_TRUE(back);
    expectNear(*back, visible, 1e-9, "visible end");
}

TEST_F(LayerGeometry, HitTestFollowsTheProjectedShape)
{
    Layer root;
    root.setBounds({0, 0, 400, 400});
    root.setPosition({200, 200});  // hit points are given in the superlayer's coordinates
    root.setSublayerTransform(perspective(400));
    auto card = std::make_shared<Layer>();
    root.addSublayer(card);
    card->setBounds({0, 0, 200, 200});
    card->setPosition({200, 200});
    card->setTransform(Transform3D::rotation(60 * pi / 180, 0, 1, 0));
    const QPointF nearCorner = card->convertPointTo({199, 199}, &root);
    const QPointF farCorner = card->convertPointTo({1, 1}, &root);
    EXPECT_EQ(root.hitTest(nearCorner), card.get());
    EXPECT_EQ(root.hitTest(farCorner), card.get());
    // Just outside the far edge, inside the layer's untransformed rectangle: nothing but root.
    EXPECT_EQ(root.hitTest(card->convertPointTo({-3, 100}, &root)), &root);
    EXPECT_EQ(root.hitTest({500, 500}), nullptr);
}

TEST_F(LayerGeometry, HitTestOrderMasksAndHiddenLayers)
{
    Layer root;
    root.setBounds({0, 0, 300, 300});
    root.setPosition({150, 150});
    auto back = std::make_shared<Layer>(), front = std::make_shared<Layer>();
    for (const auto &layer : {back, front}) {
        root.addSublayer(layer);
        layer->setFrame({100, 100, 100, 100});
    }
    EXPECT_EQ(root.hitTest({150, 150}), front.get());
    back->setZPosition(1);  // a higher z position goes in front of later siblings
    EXPECT_EQ(root.hitTest({150, 150}), back.get());
    back->setHidden(true);
    EXPECT_EQ(root.hitTest({150, 150}), front.get());

    // A mask limits hits to its area; masksToBounds cuts off sublayers that stick out.
    auto mask = std::make_shared<ShapeLayer>();
    QPainterPath leftHalf;
    leftHalf.addRect(0, 0, 50, 100);
    mask->setPath(leftHalf);
    mask->setFrame({0, 0, 100, 100});
    front->setMask(mask);
    EXPECT_EQ(root.hitTest({120, 150}), front.get());
    EXPECT_EQ(root.hitTest({180, 150}), &root);

    auto overhang = std::make_shared<Layer>();
    root.addSublayer(overhang);
    overhang->setFrame({0, 0, 50, 50});
    auto outside = std::make_shared<Layer>();
    overhang->addSublayer(outside);
    outside->setFrame({40, 40, 50, 50});
    EXPECT_EQ(root.hitTest({70, 70}), outside.get());
    overhang->setMasksToBounds(true);
    EXPECT_EQ(root.hitTest({70, 70}), &root);
    // The maximum edge is outside, as for rectangles in general.
    EXPECT_EQ(root.hitTest({50, 10}), &root);
    EXPECT_EQ(root.hitTest({49.9, 10}), overhang.get());
}

TEST_F(LayerGeometry, HitTestInsideA3DContextPicksTheNearestPlane)
{
    Layer root;
    root.setBounds({0, 0, 400, 400});
    root.setPosition({200, 200});
    root.setSublayerTransform(perspective(500));
    auto scene = std::make_shared<TransformLayer>();
    root.addSublayer(scene);
    scene->setFrame({0, 0, 400, 400});
    auto nearCard = std::make_shared<Layer>(), farCard = std::make_shared<Layer>();
    // The near card comes first in the tree and has the lower z position as a sibling order;
    // only the depth at the point decides.
    scene->addSublayer(nearCard);
    scene->addSublayer(farCard);
    nearCard->setFrame({100, 100, 200, 200});
    nearCard->setTransform(Transform3D::translation(0, 0, 50));
    farCard->setFrame({100, 100, 200, 200});
    farCard->setTransform(Transform3D::rotation(0.3, 0, 1, 0).translated(0, 0, -50));
    EXPECT_EQ(root.hitTest({200, 200}), nearCard.get());
    nearCard->setTransform(Transform3D::translation(0, 0, -120));
    EXPECT_EQ(root.hitTest({200, 200}), farCard.get());
}
