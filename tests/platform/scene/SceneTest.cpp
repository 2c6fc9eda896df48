/*
 * Checks how scene points reach a view, how nodes nest, and how a layer paints its scene's
 * background. For projection through a layer, a node carrying a camera joins the scene's root, and
 * the layer gets bounds, scene and point of view before points are projected. A point that cannot
 * be seen gives an empty result.
 */
#include "platform/animation/LayerRenderer.h"
#include "platform/animation/Transaction.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform::scene;
using platform::animation::LayerRenderer;
using platform::animation::Transaction;

namespace {

// A camera placed as the canvas places it: looking at the rectangle (0, 0)...(ratio, 1) of the
// plane z = 0 from the distance at which that rectangle fills the view's height.
std::shared_ptr<Node> canvasCamera(double ratio, double fieldOfView)
{
    auto camera = std::make_shared<Camera>();
    camera->setFieldOfView(fieldOfView);
    // Half the rectangle's height over the tangent of half the vertical angle: 90 degrees gives
    // 0.5, 60 degrees about 0.866.
    const double distance = 0.5 / std::tan(fieldOfView / 2 * std::numbers::pi / 180);
    camera->setZNear(distance * 0.01);
    auto node = std::make_shared<Node>();
    node->setCamera(camera);
    // The camera looks along its negative z axis, so a node at positive z faces the plane without
    // being turned.
    node->setPosition({ratio * 0.5, 0.5, distance});
    return node;
}

}  // namespace

TEST(Scene, CanvasRectangleFillsTheView)
{
    struct Case {
        double ratio, fieldOfView;
    } cases[] = {{1.0, 60}, {1.5, 60}, {4.0 / 3, 90}, {0.75, 20}};
    for (const Case &c : cases) {
        auto scene = std::make_shared<Scene>();
        auto cameraNode = canvasCamera(c.ratio, c.fieldOfView);
        scene->rootNode()->addChildNode(cameraNode);
        SceneLayer layer;
        // The bounds keep the rectangle's shape, so both corners can match: a ratio of 1.5 gives
        // 450 by 300.
        layer.setBounds({0, 0, 300 * c.ratio, 300});
        layer.setScene(scene);
        layer.setPointOfView(cameraNode);
        // Scene y runs upward and layer y downward, so the corner at y = 1 lands at 0.
        const auto topLeft = layer.projectPoint({0, 1, 0});
        const auto bottomRight = layer.projectPoint({c.ratio, 0, 0});
        ASSERT_TRUE(topLeft && bottomRight);
        EXPECT_NEAR(topLeft->x(), 0, 1e-9);
        EXPECT_NEAR(topLeft->y(), 0, 1e-9);
        EXPECT_NEAR(bottomRight->x(), 300 * c.ratio, 1e-9);
        EXPECT_NEAR(bottomRight->y(), 300, 1e-9);
    }
}

TEST(Scene, CameraSeesOnlyBetweenItsNearAndFarDistances)
{
    Camera camera;
    camera.setZNear(1);
    camera.setZFar(10);
    EXPECT_TRUE(camera.projectPoint({0, 0, -5}, {100, 100}));
    EXPECT_FALSE(camera.projectPoint({0, 0, -0.5}, {100, 100}));
    EXPECT_FALSE(camera.projectPoint({0, 0, 2}, {100, 100}));  // behind the camera
    EXPECT_FALSE(camera.projectPoint({0, 0, -11}, {100, 100}));
    SceneLayer layer;
    EXPECT_FALSE(layer.projectPoint({0, 0, -5}));  // no point of view
}

TEST(Scene, NodesNestAndMove)
{
    auto scene = std::make_shared<Scene>();
    auto a = std::make_shared<Node>(), b = std::make_shared<Node>();
    scene->rootNode()->addChildNode(a);
    scene->rootNode()->addChildNode(b);
    a->setPosition({1, 2, 3});
    auto child = std::make_shared<Node>();
    a->addChildNode(child);
    child->setPosition({10, 0, 0});
    // Unturned parents simply add their offsets: (1, 2, 3) + (10, 0, 0).
    EXPECT_EQ(child->worldPosition(), (Vector3{11, 2, 3}));
    b->addChildNode(child);  // moves
    EXPECT_EQ(child->parent(), b.get());
    EXPECT_TRUE(a->childNodes().empty());
    // Accepting this would close a loop, with each node the other's ancestor.
    child->addChildNode(b);  // refused: b is an ancestor
    EXPECT_EQ(b->parent(), scene->rootNode().get());
    EXPECT_EQ(scene->rootNode()->childNodes().size(), 2u);
    child->removeFromParentNode();
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(Scene, LayerDrawsTheBackgroundOverItsBounds)
{
    Transaction::begin();
    Transaction::setDisableActions(true);
    auto scene = std::make_shared<Scene>();
    QImage background(2, 1, QImage::Format_ARGB32_Premultiplied);
    background.setPixelColor(0, 0, Qt::red);
    background.setPixelColor(1, 0, Qt::blue);
    scene->setBackgroundContents(background);
    SceneLayer layer;
    layer.setBounds({0, 0, 100, 50});
    layer.setScene(scene);
    const QImage image = LayerRenderer::renderToImage(layer);
    Transaction::commit();
    // Two pixels stretched over 100 units have their centres at 25 and 75, so samples at 10 and 90
    // stay clear of any blending between them.
    EXPECT_EQ(image.pixelColor(10, 25), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(90, 25), QColor(Qt::blue));
}
