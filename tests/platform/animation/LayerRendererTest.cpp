/*
 * Builds small layer trees, draws them into images and checks chosen pixels against colours worked
 * out by hand. The tests share a fixture that holds a white 200 x 200 root inside an open
 * transaction with actions disabled. A test hangs layers under that root, sets properties and
 * renders, often several times, so a later check in the same test sees the state the earlier steps
 * left behind. Pixels are compared with a small tolerance, or against a wider band where blur,
 * scaling or fonts make the exact value uncertain.
 */
#include "platform/animation/GradientLayer.h"
#include "platform/animation/Layer.h"
#include "platform/animation/LayerDelegate.h"
#include "platform/animation/LayerRenderer.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/animation/TextLayer.h"
#include "platform/animation/Transaction.h"
#include "platform/animation/TransformLayer.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <numbers>

using namespace platform::animation;

namespace {

using std::numbers::pi;
// Colour channels may differ by this much from the stated value (antialiasing, smoothing).
constexpr int tolerance = 3;

::testing::AssertionResult colourNear(const QImage &image, QPointF point, const QColor &expected)
{
    // toPoint() rounds to the nearest whole pixel, so (100, 47.95) reads pixel (100, 48). The
    // point must lie inside the image: outside it pixelColor() gives an invalid colour that reads
    // as black.
    const QColor actual = image.pixelColor(point.toPoint());
    // The worst of the four channels decides, so a deviation in one channel is not averaged away
    // by the others. Alpha counts too: a transparent pixel does not pass for an opaque one of the
    // same colour.
    const int difference = std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                                     std::abs(actual.blue() - expected.blue()), std::abs(actual.alpha() - expected.alpha())});
    if (difference <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << point.x() << ", " << point.y() << ") "
                                         << actual.name(QColor::HexArgb).toStdString() << " instead of "
                                         << expected.name(QColor::HexArgb).toStdString();
}

QImage solidImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

class LayerRendering : public ::testing::Test {
protected:
    // Runs after the root member has been created and before the test body. The transaction stays
    // open for the whole test, so the renderings show values that have been set but not yet
    // committed.
    void SetUp() override
    {
        Transaction::begin();
        Transaction::setDisableActions(true);
        root->setBounds({0, 0, 200, 200});
        root->setBackgroundColor(Qt::white);
    }
    // Balances the begin() in SetUp. It also runs when a test returns early through a failed
    // ASSERT or a skip, so no transaction is left open for the next test.
    void TearDown() override { Transaction::commit(); }
    // The frame is in the root's coordinates. It is set before the caller gives the layer a
    // transform, so it describes the untransformed rectangle. A later call puts its layer on top
    // of earlier ones of equal z position.
    std::shared_ptr<Layer> addLayer(QRectF frame, QColor colour)
    {
        auto layer = std::make_shared<Layer>();
        root->addSublayer(layer);
        layer->setFrame(frame);
        layer->setBackgroundColor(colour);
        return layer;
    }
    QImage render() { return LayerRenderer::renderToImage(*root); }

    std::shared_ptr<Layer> root = std::make_shared<Layer>();
};

}  // namespace

TEST_F(LayerRendering, LayerTurnedAboutYUnderPerspectiveCoversItsProjectedCorners)
{
    // Enlarged so that the card's centre, (200, 200), is also the centre of the root, where the
    // perspective has its vanishing point. The hand calculation below can then divide by w without
    // a further offset.
    root->setBounds({0, 0, 400, 400});
    Transform3D perspective;
    perspective.m34 = -1.0 / 500;
    root->setSublayerTransform(perspective);
    auto card = addLayer({100, 150, 200, 100}, Qt::blue);
    card->setTransform(Transform3D::rotation(50 * pi / 180, 0, 1, 0));
    const QImage image = LayerRenderer::renderToImage(*root);

    // The corners by hand: x about the anchor (200, 200), turned, then seen from 500 away.
    const double angle = 50 * pi / 180;
    QPolygonF corners;
    // The left corners have x = -100, so w = 1 - 100 * 0.766 / 500 = 0.847 and the left edge is
    // 100 / 0.847 = 118 tall. On the right w = 1.153 and the edge is 87 tall. The ratio of 1.36
    // clears the 1.3 asked for at the end. The corners run clockwise from the top left, so 0 and 3
    // form the left edge.
    for (const QPointF local : {QPointF(0, 0), QPointF(200, 0), QPointF(200, 100), QPointF(0, 100)}) {
        const double x = local.x() - 100, y = local.y() - 50;
        const double w = 1 + x * std::sin(angle) / 500;
        corners << QPointF(x * std::cos(angle) / w + 200, y / w + 200);
    }
    const QPointF centre = (corners[0] + corners[1] + corners[2] + corners[3]) / 4;
    for (const QPointF corner : corners) {
        // A unit vector from the corner to the middle of the outline. Probing 3 pixels to either
        // side of the corner pins the projected shape down while keeping clear of its antialiased
        // edge.
        QPointF towardsCentre = centre - corner;
        towardsCentre /= std::hypot(towardsCentre.x(), towardsCentre.y());
        EXPECT_TRUE(colourNear(image, corner + 3 * towardsCentre, Qt::blue));
        EXPECT_TRUE(colourNear(image, corner - 3 * towardsCentre, Qt::white));
    }
    // Turned by a positive angle the left edge comes nearer the eye and shows taller.
    EXPECT_GT(corners[3].y() - corners[0].y(), 1.3 * (corners[2].y() - corners[1].y()));
}

TEST_F(LayerRendering, ZPositionOrdersSiblingsAndDepthOrders3DContexts)
{
    // The two squares overlap from 60 to 120 in both directions, so (90, 90) shows whichever is
    // drawn last.
    auto first = addLayer({20, 20, 100, 100}, Qt::red);
    auto second = addLayer({60, 60, 100, 100}, Qt::green);
    EXPECT_TRUE(colourNear(render(), {90, 90}, Qt::green));
    first->setZPosition(1);
    EXPECT_TRUE(colourNear(render(), {90, 90}, Qt::red));

    // In a 3D context the plane nearer the eye covers the other whatever the tree order.
    first->removeFromSuperlayer();
    // Both squares must go before the second half, since they would otherwise show among the
    // cards.
    second->removeFromSuperlayer();
    Transform3D perspective;
    perspective.m34 = -1.0 / 400;
    root->setSublayerTransform(perspective);
    auto scene = std::make_shared<TransformLayer>();
    root->addSublayer(scene);
    scene->setFrame(root->bounds());
    auto nearCard = std::make_shared<Layer>(), farCard = std::make_shared<Layer>();
    scene->addSublayer(nearCard);
    // The far card is added last, so tree order alone would paint it over the near one and show
    // yellow at the centre.
    scene->addSublayer(farCard);
    nearCard->setFrame({50, 50, 100, 100});
    nearCard->setBackgroundColor(Qt::blue);
    nearCard->setTransform(Transform3D::translation(0, 0, 30));
    farCard->setFrame({50, 50, 100, 100});
    farCard->setBackgroundColor(Qt::yellow);
    // Seen from 400 away, the near card is scaled by 400 / 370 and reaches 54 pixels from the
    // centre, the far one by 400 / 430 and reaches 46.5. The second probe, at about y = 48,
    // therefore lies on the near card but beyond the far one.
    farCard->setTransform(Transform3D::translation(0, 0, -30));
    const QImage image = render();
    EXPECT_TRUE(colourNear(image, {100, 100}, Qt::blue));
    // The far card shows smaller: its edge lies inside the near card's.
    EXPECT_TRUE(colourNear(image, {100, 100 - 50 * 400.0 / 370 + 2}, Qt::blue));
}

TEST_F(LayerRendering, OpacityOfAGroupIsAppliedOnce)
{
    auto parent = addLayer({0, 0, 100, 100}, Qt::black);
    auto child = std::make_shared<Layer>();
    parent->addSublayer(child);
    child->setFrame({0, 0, 50, 50});
    child->setBackgroundColor(Qt::black);
    // Were the opacity applied to parent and child separately, the overlap at (25, 25) would be
    // darkened twice, to about 64 instead of 127.
    parent->setOpacity(0.5);
    const QImage image = render();
    // Black over black inside the group, then half over white: the same grey in both places.
    EXPECT_TRUE(colourNear(image, {25, 25}, QColor(127, 127, 127)));
    EXPECT_TRUE(colourNear(image, {75, 75}, QColor(127, 127, 127)));
    EXPECT_TRUE(colourNear(image, {150, 150}, Qt::white));
}

TEST_F(LayerRendering, MaskAndMasksToBoundsCutOut)
{
    auto layer = addLayer({50, 50, 100, 100}, Qt::red);
    auto sticking = std::make_shared<Layer>();
    layer->addSublayer(sticking);
    // In the parent's coordinates, so it covers 130 to 190 in the root and sticks out 40 pixels
    // past the parent's edge at 150. (180, 180) is on the part outside, (140, 140) on the part
    // inside.
    sticking->setFrame({80, 80, 60, 60});
    sticking->setBackgroundColor(Qt::blue);
    EXPECT_TRUE(colourNear(render(), {180, 180}, Qt::blue));
    layer->setMasksToBounds(true);
    EXPECT_TRUE(colourNear(render(), {180, 180}, Qt::white));
    EXPECT_TRUE(colourNear(render(), {140, 140}, Qt::blue));

    auto mask = std::make_shared<ShapeLayer>();
    QPainterPath circle;
    // The mask lies in the layer's coordinates, which puts the circle's centre at (100, 100) in
    // the root. (55, 55) is 64 away from it and cut off; (132, 132) is 45 away and kept, so the
    // mask is seen to act on the sublayer too.
    circle.addEllipse(QPointF(50, 50), 50, 50);
    mask->setPath(circle);
    mask->setFrame({0, 0, 100, 100});
    layer->setMask(mask);
    const QImage image = render();
    EXPECT_TRUE(colourNear(image, {100, 100}, Qt::red));
    EXPECT_TRUE(colourNear(image, {55, 55}, Qt::white));  // corner outside the circle
    EXPECT_TRUE(colourNear(image, {132, 132}, Qt::blue));
}

TEST_F(LayerRendering, ShadowFallsByItsOffset)
{
    auto layer = addLayer({40, 40, 60, 60}, Qt::black);
    layer->setShadowOpacity(1);
    layer->setShadowRadius(0);
    // Moves the shadow to 60..120 across and 70..130 down. With radius 0 its edges are sharp. (70,
    // 70) lies in both shapes and shows that the layer covers its own shadow.
    layer->setShadowOffset({20, 30});
    layer->setShadowColor(Qt::red);
    const QImage image = render();
    EXPECT_TRUE(colourNear(image, {70, 70}, Qt::black));
    EXPECT_TRUE(colourNear(image, {110, 120}, Qt::red));
    EXPECT_TRUE(colourNear(image, {50, 30}, Qt::white));

    layer->setShadowRadius(6);
    const QImage blurred = render();
    // Blurred: three standard deviations inside it is full, on its edge half strength.
    EXPECT_TRUE(colourNear(blurred, {101, 110}, Qt::red));
    // On the shadow's right edge and 30 pixels, five deviations, from its top and bottom, so just
    // one edge matters. Green runs from 0 in full shadow to 255 on the white root, and changes by
    // about 17 per pixel here, hence the wide margin.
    const QColor edge = blurred.pixelColor(120, 100);
    EXPECT_NEAR(edge.green(), 128, 30);
}

TEST_F(LayerRendering, ContentsGravityRectAndNineParts)
{
    // A 40 x 20 picture: left half red, right half blue.
    QImage picture(40, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    // The temporary painter ends with this statement, so the picture is no longer being painted on
    // when the layer receives it.
    QPainter(&picture).fillRect(20, 0, 20, 20, Qt::blue);
    auto layer = addLayer({0, 0, 100, 100}, Qt::transparent);
    layer->setContents(picture);
    // Points are in the root's coordinates. Aspect fit scales the picture by 2.5 to 100 x 50,
    // leaving bands 25 high above and below. Aspect fill scales by 5 to 200 x 100 and loses 50 on
    // either side, which puts the colour boundary at x = 50.
    struct Case {
        const char *name;
        ContentsGravity gravity;
        QRectF contentsRect;
        QPointF point;
        QColor expected;
    } cases[] = {
        {"resize stretches", ContentsGravity::Resize, {0, 0, 1, 1}, {25, 90}, Qt::red},
        {"resize aspect letterboxes", ContentsGravity::ResizeAspect, {0, 0, 1, 1}, {50, 10}, Qt::white},
        {"resize aspect shows the middle", ContentsGravity::ResizeAspect, {0, 0, 1, 1}, {75, 50}, Qt::blue},
        {"aspect fill crops the sides", ContentsGravity::ResizeAspectFill, {0, 0, 1, 1}, {2, 10}, Qt::red},
        {"centre keeps the size", ContentsGravity::Center, {0, 0, 1, 1}, {35, 50}, Qt::red},
        {"centre leaves the rest", ContentsGravity::Center, {0, 0, 1, 1}, {50, 35}, Qt::white},
        {"top right", ContentsGravity::TopRight, {0, 0, 1, 1}, {95, 5}, Qt::blue},
        {"bottom left", ContentsGravity::BottomLeft, {0, 0, 1, 1}, {5, 95}, Qt::red},
        {"contents rect picks the right half", ContentsGravity::Resize, {0.5, 0, 0.5, 1}, {5, 5}, Qt::blue},
    };
    for (const Case &c : cases) {
        // Gravity and rectangle are both set on each pass, so no case depends on the one before
        // it.
        layer->setContentsGravity(c.gravity);
        layer->setContentsRect(c.contentsRect);
        EXPECT_TRUE(colourNear(render(), c.point, c.expected)) << c.name;
    }

    // Nine parts: a 30 x 30 frame, 10 wide black edges round a green middle, stretched to
    // 100 x 100 keeps its edges 10 wide.
    QImage frame(30, 30, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    QPainter(&frame).fillRect(10, 10, 10, 10, Qt::green);
    layer->setContents(frame);
    // The last case left the rectangle on the right half, which would cut the frame before it is
    // divided into parts.
    layer->setContentsRect({0, 0, 1, 1});
    layer->setContentsGravity(ContentsGravity::Resize);
    // The middle third, pixels 10 to 20, is stretched to cover 10 to 90. Without the division the
    // black edges would grow to 33 pixels, and the probes at (15, 50) and (85, 85) would be black.
    layer->setContentsCenter({1.0 / 3, 1.0 / 3, 1.0 / 3, 1.0 / 3});
    const QImage image = render();
    EXPECT_TRUE(colourNear(image, {5, 50}, Qt::black));
    EXPECT_TRUE(colourNear(image, {15, 50}, Qt::green));
    EXPECT_TRUE(colourNear(image, {85, 85}, Qt::green));
    EXPECT_TRUE(colourNear(image, {95, 50}, Qt::black));

    // Pictures in other formats are kept in one the renderer draws directly.
    layer->setContents(solidImage({4, 4}, Qt::yellow).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(layer->contents().format(), QImage::Format_ARGB32_Premultiplied);
    layer->setContents(solidImage({4, 4}, Qt::yellow).convertToFormat(QImage::Format_RGB888));
    EXPECT_EQ(layer->contents().format(), QImage::Format_RGB32);
    EXPECT_TRUE(colourNear(render(), {50, 50}, Qt::yellow));

    // Contents scale: a 2x picture shows at half its pixel size.
    layer->setContents(solidImage({40, 40}, Qt::magenta));
    // Undoes the nine-part division, so that the scale alone decides the size shown: 40 pixels at
    // scale 2 cover 20 units, between the probes at 18 and 22.
    layer->setContentsCenter({0, 0, 1, 1});
    layer->setContentsGravity(ContentsGravity::TopLeft);
    layer->setContentsScale(2);
    EXPECT_TRUE(colourNear(render(), {18, 18}, Qt::magenta));
    EXPECT_TRUE(colourNear(render(), {22, 22}, Qt::white));
}

TEST_F(LayerRendering, ShapeGradientTextAndDelegateDrawing)
{
    auto shape = std::make_shared<ShapeLayer>();
    root->addSublayer(shape);
    shape->setFrame({0, 0, 100, 100});
    QPainterPath rings;
    rings.addEllipse(QPointF(50, 50), 40, 40);
    // Both ellipses run in the same direction, so the inner disc has winding number 2: even, hence
    // a hole under the even-odd rule, but not zero, hence filled under the other.
    rings.addEllipse(QPointF(50, 50), 20, 20);
    shape->setPath(rings);
    shape->setFillColor(Qt::darkGreen);
    shape->setFillRule(ShapeLayer::FillRule::EvenOdd);
    shape->setStrokeColor(Qt::black);
    shape->setLineWidth(4);
    EXPECT_TRUE(colourNear(render(), {50, 50}, Qt::white));  // even-odd hole
    EXPECT_TRUE(colourNear(render(), {50, 20}, Qt::darkGreen));
    EXPECT_TRUE(colourNear(render(), {50, 10}, Qt::black));  // the stroke on the outer ring
    shape->setFillRule(ShapeLayer::FillRule::NonZero);
    EXPECT_TRUE(colourNear(render(), {50, 50}, Qt::darkGreen));

    auto gradient = std::make_shared<GradientLayer>();
    root->addSublayer(gradient);
    gradient->setFrame({100, 0, 100, 100});
    gradient->setColors({Qt::black, Qt::white});
    const QImage image = render();
    EXPECT_TRUE(colourNear(image, {150, 0}, Qt::black));
    // No direction or stops are set, so this relies on the defaults: top to bottom with the
    // colours evenly spread. Halfway down, black to white is about 128.
    EXPECT_NEAR(image.pixelColor(150, 50).red(), 128, 5);

    auto text = std::make_shared<TextLayer>();
    root->addSublayer(text);
    text->setFrame({0, 100, 200, 100});
    text->setString("WWWW");
    text->setFontSize(40);
    text->setForegroundColor(Qt::black);
    const QImage withText = render();
    // Glyph shapes depend on the installed font, so dark pixels are counted rather than probed.
    // The area below y = 100 was plain white until the text was added.
    int dark = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            dark += withText.pixelColor(x, y).red() < 100;
    EXPECT_GT(dark, 200);

    struct Painter : LayerDelegate {
        void drawLayer(Layer &, QPainter &painter) override { painter.fillRect(QRectF(0, 0, 5, 5), Qt::cyan); }
    } delegate;
    auto drawn = std::make_shared<Layer>();
    root->addSublayer(drawn);
    drawn->setFrame({150, 150, 50, 50});
    drawn->setDelegate(&delegate);
    // Must be in place before the drawing is made: 50 units at scale 2 give a 100 x 100 pixel
    // picture. The delegate still paints in layer units, so its 5 x 5 square covers 150 to 155 in
    // the root.
    drawn->setContentsScale(2);
    drawn->setNeedsDisplay();
    EXPECT_TRUE(colourNear(render(), {152, 152}, Qt::cyan));
    EXPECT_EQ(drawn->contents().size(), QSize(100, 100));
    // The delegate is a local that dies with this function, while the fixture's root keeps the
    // layer alive for longer. Without this the layer would hold a dangling pointer.
    drawn->setDelegate(nullptr);
}

TEST_F(LayerRendering, OnePixelAlphaProbe)
{
    // The transparency of a layer at a point, read from a 1 x 1 alpha-only rendering.
    root->setBackgroundColor(QColor(0, 0, 0, 0));
    auto half = addLayer({0, 0, 100, 100}, QColor(0, 0, 0, 80));
    auto probe = [this](QPointF point) {
        QImage pixel(1, 1, QImage::Format_Alpha8);
        pixel.fill(0);
        QPainter painter(&pixel);
        // Moves the wanted point onto the image's single pixel; what falls elsewhere is clipped
        // away.
        painter.translate(-point);
        root->renderInContext(painter);
        // Painting has to be finished before the pixel's byte is read.
        painter.end();
        return int(pixel.constBits()[0]);
    };
    EXPECT_EQ(probe({50, 50}), 80);
    EXPECT_EQ(probe({150, 150}), 0);
    // The values are compared exactly, without the colour tolerance, so an alpha of 79 has to be
    // told apart from 80.
    half->setBackgroundColor(QColor(0, 0, 0, 79));
    EXPECT_EQ(probe({50, 50}), 79);
}

TEST_F(LayerRendering, BorderAndCornerRadius)
{
    auto layer = addLayer({50, 50, 100, 100}, Qt::yellow);
    layer->setBorderWidth(10);
    layer->setBorderColor(Qt::black);
    // The corner's arc is centred on (80, 80). (52, 52) is about 40 away from it, beyond the
    // radius of 30, so the root shows through. The border lies inside the frame, from 50 to 60 at
    // the top.
    layer->setCornerRadius(30);
    const QImage image = render();
    EXPECT_TRUE(colourNear(image, {100, 55}, Qt::black));
    EXPECT_TRUE(colourNear(image, {100, 100}, Qt::yellow));
    EXPECT_TRUE(colourNear(image, {52, 52}, Qt::white));  // rounded corner left open
}

TEST_F(LayerRendering, ImageRecipeContentsAreRenderedWhenDrawn)
{
    QImage bitmap(4, 2, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::blue);
    auto layer = addLayer({0, 0, 100, 100}, Qt::transparent);
    layer->setContentsImage(platform::imaging::Image::fromBitmap(bitmap).transformed(QTransform::fromScale(2, 2)));
    EXPECT_TRUE(layer->value("contents").canConvert<platform::imaging::Image>());
    // Asking for the bitmap is what renders the recipe. A null result is taken to mean that no
    // device is available, and the rest of the test is skipped. The 4 x 2 bitmap scaled by 2 must
    // come out as 8 x 4.
    const QImage contents = layer->contents();
    if (contents.isNull())
        GTEST_SKIP() << "no GL device to render image recipes";
    EXPECT_EQ(contents.size(), QSize(8, 4));
    EXPECT_TRUE(colourNear(render(), {50, 50}, Qt::blue));
    layer->setContents(solidImage({2, 2}, Qt::green));  // a bitmap replaces the recipe
    EXPECT_TRUE(layer->contentsImage().isNull());
    EXPECT_TRUE(colourNear(render(), {50, 50}, Qt::green));
}

TEST_F(LayerRendering, BlurSoftensTheEdgesOfTheLayerAndItsSublayers)
{
    auto layer = addLayer({50, 50, 100, 100}, Qt::black);
    const QImage sharp = render();
    // The sharp rendering first shows that pixel 47, three outside the edge at 50, is white
    // without a blur, so the later change there is the blur's doing.
    EXPECT_TRUE(colourNear(sharp, {47, 100}, Qt::white));
    layer->setBlurRadius(4);
    const QImage blurred = render();
    const int outside = qGray(blurred.pixel(47, 100));
    const int inside = qGray(blurred.pixel(52, 100));
    EXPECT_LT(outside, 250) << "the edge spreads out";
    EXPECT_GT(inside, 5) << "and lightens within";
    EXPECT_TRUE(colourNear(blurred, {100, 100}, Qt::black));
    // A negative radius is stored as 0.
    layer->setBlurRadius(-1);
    EXPECT_DOUBLE_EQ(layer->blurRadius(), 0);
}

// A picture shown at an eighth of its size is drawn from a smaller picture made from all its
// texels: fine stripes come out an even grey, not a few stripes picked by the sampling. The
// smaller picture is kept from frame to frame until the contents change.
TEST_F(LayerRendering, ContentsShownSmallAreDrawnFromAKeptSmallerPicture)
{
    QImage stripes(400, 400, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixelColor(x, y, (x / 3) % 2 == 0 ? Qt::white : Qt::black);
    auto layer = addLayer({20, 20, 50, 50}, Qt::transparent);
    layer->setContents(stripes);
    const QImage frame = render();
    int darkest = 255, lightest = 0;
    // Starts and stops 5 pixels inside the picture, so its edges, where the root may mix in, do
    // not count.
    for (int x = 25; x < 65; ++x) {
        darkest = std::min(darkest, qGreen(frame.pixel(x, 45)));
        lightest = std::max(lightest, qGreen(frame.pixel(x, 45)));
    }
    // One shown pixel covers 8 texels of a pattern that repeats every 6, so 3 to 5 of them are
    // white, giving greys from about 96 to 159. Sampling a few texels would reach nearly 0 and
    // 255.
    EXPECT_GT(darkest, 70);
    EXPECT_LT(lightest, 185);

    const QImage kept = layer->shownPicture().keptPicture();
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept.size(), QSize(50, 50));
    render();
    // An equal cache key means the same image data, so the second rendering reused the smaller
    // picture instead of making an equal one.
    EXPECT_EQ(layer->shownPicture().keptPicture().cacheKey(), kept.cacheKey());
    // The same size as before, so it must be the change of contents, not of scale, that replaces
    // the kept picture.
    layer->setContents(solidImage({400, 400}, Qt::green));
    EXPECT_TRUE(colourNear(render(), {45, 45}, Qt::green));
    EXPECT_NE(layer->shownPicture().keptPicture().cacheKey(), kept.cacheKey());
}

// A blurred layer that shows only a picture is blurred as any other layer is, not drawn sharp
// with the pictures beside it.
TEST_F(LayerRendering, BlurSoftensAPictureLayerAmongPictures)
{
    auto beside = addLayer({150, 10, 40, 40}, Qt::transparent);
    beside->setContents(solidImage({40, 40}, Qt::red));
    // The background is transparent, so the softened edge can come from the picture alone.
    auto layer = addLayer({50, 50, 100, 100}, Qt::transparent);
    layer->setContents(solidImage({100, 100}, Qt::black));
    layer->setBlurRadius(4);
    const QImage blurred = render();
    EXPECT_LT(qGray(blurred.pixel(47, 100)), 250) << "the edge spreads out";
    EXPECT_GT(qGray(blurred.pixel(52, 100)), 5) << "and lightens within";
    EXPECT_TRUE(colourNear(blurred, {100, 100}, Qt::black));
    // The neighbour's centre is 20 pixels from the blurred layer and must keep its full colour.
    EXPECT_TRUE(colourNear(blurred, {170, 30}, Qt::red));
}
