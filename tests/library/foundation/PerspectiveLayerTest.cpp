/*
 * Checks a layer that derives a perspective transform from its bounds, and an image layer that
 * draws its picture scaled to its own width. The perspective tests read the m34 entry of the
 * sublayer transform after changing the bounds, the reference size or the field of view. The image
 * tests count the notification posted after each drawing and probe pixels of the layer's contents.
 * Where implicit animations would disturb the result, a NoAnimations object is held for the scope.
 */
#include "library/views/VX3DLayer.h"
#include "library/views/VXCIImageLayer.h"

#include "platform/foundation/NotificationCenter.h"

#include "NoAnimations.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

using platform::animation::Layer;
using platform::animation::Transform3D;
using platform::foundation::NotificationCenter;

namespace {

// The bounds are the same 800 by 600 in each case, so the expected value shows which length was
// chosen as the reference.
struct PerspectiveCase {
    const char *name;
    bool useHeight;
    double fixedWidth;
    double expectedM34;
};

class Perspective : public ::testing::TestWithParam<PerspectiveCase> {};

// With the default depth factor of 2, half the reference length times 2 is that length itself, so
// m34 is simply -1 / length. The fixed case also sets useHeight, which proves that a fixed width
// above 0 wins over both sides of the bounds.
TEST_P(Perspective, TheEyeStandsHalfTheReferenceWidthTimesTheDepthFactorAway)
{
    NoAnimations quiet;
    VX3DLayer layer;
    layer.setUseHeight(GetParam().useHeight);
    layer.setFixedWidth(GetParam().fixedWidth);
    layer.setBounds({0, 0, 800, 600});
    Transform3D expected;
    expected.m34 = GetParam().expectedM34;
    EXPECT_TRUE(fuzzyCompare(layer.sublayerTransform(), expected, 1e-12)) << layer.sublayerTransform().m34;
}

INSTANTIATE_TEST_SUITE_P(VX3DLayer, Perspective,
                         ::testing::Values(PerspectiveCase{"width", false, 0, -1.0 / 800},
                                           PerspectiveCase{"height", true, 0, -1.0 / 600},
                                           PerspectiveCase{"fixed", true, 1000, -1.0 / 1000}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(VX3DLayer, NewBoundsNeverKeepTheOldPerspective)
{
    NoAnimations quiet;
    VX3DLayer layer;
    layer.setBounds({0, 0, 800, 600});
    layer.setBounds({0, 0, 400, 300});
    EXPECT_DOUBLE_EQ(layer.sublayerTransform().m34, -1.0 / 400);
    // Changing the reference does not recompute the transform. It keeps the value for width 400
    // until update3DParameter switches it to the height of 300.
    layer.setUseHeight(true);
    EXPECT_DOUBLE_EQ(layer.sublayerTransform().m34, -1.0 / 400);  // until the next update
    layer.update3DParameter();
    EXPECT_DOUBLE_EQ(layer.sublayerTransform().m34, -1.0 / 300);
}

// No size yet (the canvas sets its field of view first), or a field of view of 0 or 180
// degrees: the transform stays finite, the identity.
TEST(VX3DLayer, ADegeneratePerspectiveKeepsTheIdentity)
{
    NoAnimations quiet;
    VX3DLayer sizeless;
    sizeless.setUseHeight(true);
    sizeless.setFov(60);
    EXPECT_TRUE(sizeless.sublayerTransform().isIdentity());

    // The depth factor is 1 / tan(fov / 2). At 180 degrees it falls to 0, putting the eye in the
    // layer's plane, and at 0 degrees it has no finite value, so neither yields a usable m34.
    for (const double fov : {180.0, 0.0}) {
        VX3DLayer layer;
        layer.setBounds({0, 0, 800, 600});
        layer.setFov(fov);
        EXPECT_TRUE(layer.sublayerTransform().isIdentity()) << fov;
    }
}

TEST(VX3DLayer, FieldOfViewAndFocalLengthConvertThroughTheDepthFactor)
{
    VX3DLayer layer;
    EXPECT_DOUBLE_EQ(layer.depthFactor(), 2.0);
    // A factor of 2 gives 2 * atan(1 / 2), about 53.13 degrees, and 60 degrees gives 1 / tan(30),
    // about 1.7321.
    EXPECT_NEAR(layer.fov(), 53.13, 0.01);
    layer.setFov(60);
    EXPECT_NEAR(layer.depthFactor(), 1.7321, 1e-4);
    EXPECT_NEAR(layer.fov(), 60, 1e-4);
    // The focal length is another way to set the same depth factor: 50 means 46.8 degrees, a
    // factor of about 2.31. Reading it back must return 50 within rounding.
    layer.setFocalLength(50);
    EXPECT_NEAR(layer.fov(), 46.8, 0.05);
    EXPECT_NEAR(layer.focalLength(), 50, 1e-3);
}

TEST(VX3DLayer, PreventRelayoutKeepsTheSublayersWhereTheyAre)
{
    NoAnimations quiet;
    for (const bool prevent : {false, true}) {
        VX3DLayer layer;
        layer.setBounds({0, 0, 100, 100});
        auto sublayer = std::make_shared<Layer>();
        sublayer->setFrame({0, 0, 100, 100});
        // Only the width is flexible, so the 200 points the parent gains all go to the sublayer,
        // taking it from 100 to 300 unless relayout is prevented.
        sublayer->setAutoresizingMask(platform::animation::WidthSizable);
        layer.addSublayer(sublayer);
        layer.setPreventRelayout(prevent);
        layer.setBounds({0, 0, 300, 100});
        EXPECT_DOUBLE_EQ(sublayer->bounds().width(), prevent ? 100 : 300) << prevent;
    }
}

// Left half red, right half blue.
QImage twoHalves(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    // The right half takes whatever the left leaves, so an odd width has no unpainted column.
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

// Observes drawing notices from this one layer and counts them. The fixture is the observer's key,
// so one call in TearDown removes it; that must happen there because the callback captures the
// fixture.
class ImageLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        NotificationCenter::defaultCenter().addObserver(
            VXCIImageLayer::didDrawNotification, static_cast<const void *>(&layer), [this](const auto &) { ++draws; },
            static_cast<const void *>(this));
    }
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(static_cast<const void *>(this)); }

    VXCIImageLayer layer;
    int draws = 0;
};

TEST_F(ImageLayer, DrawsTheImageScaledUniformlyToItsWidth)
{
    NoAnimations quiet;
    layer.setBounds({0, 0, 200, 400});
    // The image is 400 wide and the layer 200, so the scale is 0.5 and the drawn height 150,
    // although the layer is 400 high.
    layer.setImage(twoHalves(400, 300));
    layer.setBaseDuration(0.5);
    layer.displayIfNeeded();
    const QImage drawn = layer.contents();
    ASSERT_EQ(drawn.size(), QSize(200, 400));
    EXPECT_EQ(drawn.pixelColor(50, 75), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(150, 75), QColor(Qt::blue));
    // Half height too: below 150 nothing is drawn, whatever the layer's height.
    EXPECT_EQ(drawn.pixelColor(50, 200).alpha(), 0);
    EXPECT_EQ(draws, 1);
    // The base duration is a lower bound here: the reported time may not fall below the 0.5 set
    // above.
    EXPECT_GE(layer.lastRenderDuration(), 0.5);
    EXPECT_TRUE(layer.hasImage());
}

TEST_F(ImageLayer, WithoutAnImageItDrawsNothingButStillReports)
{
    NoAnimations quiet;
    layer.setBounds({0, 0, 20, 20});
    // The second image has a height but no width, so a scale computed from its width would divide
    // by zero. Both kinds must be treated as having no image.
    for (const QImage &image : {QImage(), QImage(0, 10, QImage::Format_ARGB32_Premultiplied)}) {
        layer.setImage(image);
        layer.displayIfNeeded();
        EXPECT_EQ(layer.contents().pixelColor(10, 10).alpha(), 0);
    }
    // One notice for each of the two displays: observers hear of the drawing even when there was
    // nothing to draw.
    EXPECT_EQ(draws, 2);
    EXPECT_FALSE(layer.hasImage());
    EXPECT_TRUE(std::isfinite(layer.lastRenderDuration()));
}

TEST_F(ImageLayer, OnlyOpacityIsAnimated)
{
    {
        // The inner block ends the quiet period once the layer is set up, so the later changes are
        // free to animate.
        NoAnimations quiet;
        layer.setBounds({0, 0, 20, 20});
        layer.setImage(twoHalves(20, 20));
    }
    layer.displayIfNeeded();
    EXPECT_FALSE(layer.needsDisplayOnBoundsChange());
    layer.setPosition({30, 30});
    layer.setBounds({0, 0, 40, 40});
    EXPECT_FALSE(layer.hasAnimations());
    layer.setOpacity(0.5);
    // Position and bounds changed without leaving an animation, so opacity has to be the only key.
    EXPECT_EQ(layer.animationKeys(), QStringList{QStringLiteral("opacity")});
}

}  // namespace
