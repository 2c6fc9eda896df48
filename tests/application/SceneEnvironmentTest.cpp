/*
 * Checks the parts that carry the scene: where the camera stands, how image recipes become
 * textures and return, how unique names count, how helper layers find their way back, and what the
 * renderer answers. Each test builds its own objects, but the name counter is shared by the
 * process. The layer test runs the event loop between moving a layer and looking where it is.
 */
#include "application/scene/LMEnvironment.h"
#include "application/scene/LMHelperLayer.h"
#include "application/scene/LMLayerHelperView.h"
#include "application/scene/LMSceneKitRenderer.h"
#include "application/scene/LMUniqueId.h"

#include "platform/animation/Layer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"
#include "platform/imaging/Image.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <cstdlib>

using platform::animation::Layer;

namespace {

// The expected positions are written to seven decimals, hence the tolerance of 1e-7; the near
// plane is a hundredth of the distance and is held to 1e-9.
void expectCamera(const LMEnvironment &environment, platform::scene::Vector3 position, double near)
{
    const platform::scene::Vector3 at = environment.cameraNode()->position();
    EXPECT_NEAR(at.x, position.x, 1e-7);
    EXPECT_NEAR(at.y, position.y, 1e-7);
    EXPECT_NEAR(at.z, position.z, 1e-7);
    EXPECT_NEAR(environment.camera()->zNear(), near, 1e-9);
}

void pass()
{
    // Events handled in one round can start work that a later round picks up. Nothing is waited
    // for, so a timer not yet due stays pending.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

TEST(SceneEnvironment, TheCameraFramesTheCanvasHeight)
{
    LMEnvironment environment(std::make_shared<platform::scene::Scene>(), 1.0);
    // The canvas is 1 high, so the distance is 0.5 / tan(angle / 2): 60 degrees gives 0.5 /
    // 0.57735 = 0.8660254, and the 90 degrees set below give 0.5 / 1 = 0.5.
    expectCamera(environment, {0.5, 0.5, 0.8660254}, 0.008660254);
    // A wider canvas moves the camera only sideways, to 1.5 / 2 = 0.75; the height and so the
    // distance stay.
    environment.setRatio(1.5);
    expectCamera(environment, {0.75, 0.5, 0.8660254}, 0.008660254);
    environment.setFieldOfView(90);
    expectCamera(environment, {0.75, 0.5, 0.5}, 0.005);
    EXPECT_DOUBLE_EQ(environment.camera()->fieldOfView(), 90);
    const auto &children = environment.scene()->rootNode()->childNodes();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], environment.cameraNode());
    EXPECT_EQ(children[1], environment.placeholderBaseNode());
    EXPECT_TRUE(environment.placeholderBaseNode()->childNodes().empty());
}

TEST(SceneEnvironment, TexturesStartAtTheOriginAndTurnBackIntoRecipes)
{
    LMEnvironment environment;
    const platform::imaging::Image moved =
        platform::imaging::Image::fromColour(Qt::red).cropped(QRectF(-22, 10, 30, 20));
    const QImage texture = environment.textureWithCiImage(moved, QColorSpace());
    EXPECT_EQ(texture.size(), QSize(30, 20));
    EXPECT_EQ(texture.format(), QImage::Format_ARGB32_Premultiplied);
    // The first pixel is already red: the recipe's corner at (-22, 10) leaves no empty margin in
    // the texture.
    EXPECT_EQ(QColor(texture.pixel(0, 0)), QColor(Qt::red));

    const platform::imaging::Image back = LMEnvironment::ciImageWithTexture(texture, QColorSpace());
    EXPECT_EQ(back.extent(), QRectF(0, 0, 30, 20));
    EXPECT_TRUE(LMEnvironment::ciImageWithTexture(QImage(), QColorSpace()).isNull());
    // Without the crop used above, a plain colour yields no texture.
    EXPECT_TRUE(environment.textureWithCiImage(platform::imaging::Image::fromColour(Qt::red), QColorSpace()).isNull());
}

TEST(SceneEnvironment, UniqueNamesCountUp)
{
    // Earlier tests in this process may have drawn names, so only the lower bound and the step of
    // one can be checked here.
    const qint64 first = LMUniqueId::nextIdName().toLongLong();
    EXPECT_GE(first, 2);
    EXPECT_EQ(LMUniqueId::nextIdName().toLongLong(), first + 1);
}

// In a fresh process, where no name was handed out yet, the first is "2" and the next "3".
TEST(SceneEnvironment, TheFirstUniqueNameIsTwo)
{
    // This style starts the test program again for the child, so the counter begins afresh; a
    // plain fork would inherit the names already drawn.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QString firstName = LMUniqueId::nextIdName();
            std::exit(firstName == QStringLiteral("2") && LMUniqueId::nextIdName() == QStringLiteral("3") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(SceneEnvironment, HelperLayersAndViewsGoBackIntoTheirContainer)
{
    auto container = std::make_shared<Layer>();
    auto elsewhere = std::make_shared<Layer>();
    auto helper = std::make_shared<LMHelperLayer>();
    helper->setContainerLayer(container);
    // Without a superlayer it stays where it is.
    helper->actionForKey(Layer::layoutActionKey);
    pass();
    EXPECT_EQ(helper->superlayer(), nullptr);
    elsewhere->addSublayer(helper);
    pass();
    EXPECT_EQ(helper->superlayer(), container.get());

    // A view's first container makes a helper layer its layer, the controls already in it moved
    // along; moved by the widgets or by the layer tree, it goes back.
    QWidget first, second;
    auto *view = new LMLayerHelperView(&first);
    auto control = std::make_shared<Layer>();
    // Added before the view has a container, so it sits in the view's first layer and must be
    // carried over when that layer is replaced.
    view->layer().addSublayer(control);
    view->setContainerLayer(container);
    ASSERT_TRUE(view->fixedLayer());
    EXPECT_EQ(view->layerPointer(), view->fixedLayer());
    EXPECT_EQ(view->layer().superlayer(), container.get());
    EXPECT_EQ(control->superlayer(), &view->layer());
    elsewhere->addSublayer(view->layerPointer());
    // The view belongs to its parent widget, now `second`, which deletes it at the end of the
    // test.
    view->setParent(&second);
    pass();
    EXPECT_EQ(view->layer().superlayer(), container.get());
    // Moved a second time, to show that the return is not spent after one use.
    elsewhere->addSublayer(view->layerPointer());
    pass();
    EXPECT_EQ(view->layer().superlayer(), container.get());
}

TEST(SceneEnvironment, TheSceneRendererAnswersTheBackground)
{
    LMSceneKitRenderer renderer;
    renderer.addSprite({{QStringLiteral("location.x"), 0.5}});
    const platform::imaging::Image background = platform::imaging::Image::fromColour(Qt::blue).cropped(QRectF(0, 0, 8, 8));
    // Comparing nodes asks for the very same recipe, not for an equal-looking picture; the sprite
    // added above must not change it.
    EXPECT_EQ(renderer.imageWithSize({8, 8}, background, false).node(), background.node());
}
