#include "library/compositing/ProjectionFunctions.h"
#include "library/compositing/VXSimpleShadowFilter.h"
#include "library/effects/VX3DGLRenderer.h"
#include "library/effects/VXSpriteQuad.h"
#include "platform/animation/Transform3D.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/TexturePool.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/ImageFile.h"
#include "platform/imaging/Renderer.h"
#include "platform/imaging/WorkingColour.h"
#include "platform/imaging/PixelChecks.h"
#include "support/TestData.h"

#include "SpriteFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTransform>

#include <cmath>
#include <functional>
#include <vector>

using platform::animation::Transform3D;
using platform::imaging::Context;
using platform::imaging::Image;
using namespace spritetest;

namespace {

::testing::AssertionResult near(QRgb actual, QRgb expected, int tolerance = 2)
{
    for (int shift : {0, 8, 16, 24}) {
        if (std::abs(int((actual >> shift) & 0xff) - int((expected >> shift) & 0xff)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// Pixel for pixel, whatever colour space the bitmaps are tagged with.
::testing::AssertionResult samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int row = 0; row < a.height(); ++row)
        for (int column = 0; column < a.width(); ++column)
            if (a.pixel(column, row) != b.pixel(column, row))
                return ::testing::AssertionFailure() << "pixel " << column << ", " << row << " differs";
    return ::testing::AssertionSuccess();
}

// The largest difference of a colour channel between two bitmaps of one size.
int worstDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int row = 0; row < a.height(); ++row) {
        for (int column = 0; column < a.width(); ++column) {
            const QRgb x = a.pixel(column, row), y = b.pixel(column, row);
            worst = std::max({worst, std::abs(qRed(x) - qRed(y)), std::abs(qGreen(x) - qGreen(y)),
                std::abs(qBlue(x) - qBlue(y))});
        }
    }
    return worst;
}

class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::gpu::Device::shared())
            GTEST_SKIP() << "no OpenGL device";
        renderer.setDepthFactor(2);
    }

    VX3DGLRenderer renderer;
    Image background = solid(outputWidth, outputHeight, blue);
};

}  // namespace

TEST(VX3DRendererTest, TheBaseAnswersTheBackgroundItself)
{
    VX3DRenderer renderer;
    EXPECT_EQ(renderer.depthFactor(), 0);
    renderer.addSprite(sprite(0, 0, 0, 1, 1, red));
    renderer.addSprite({});
    EXPECT_EQ(renderer.spriteDescriptions().size(), 2);
    const Image background = solid(4, 4, blue);
    EXPECT_EQ(renderer.imageWithSize(QSizeF(4, 4), background, false).node(), background.node());
}

// The corners of a turned, anchored sprite land where the canvas's projection puts them.
TEST_F(GLRendererTest, CornersLandWhereTheProjectionPutsThem)
{
    QVariantMap turned = sprite(0.1, 0.05, -0.2, 0.8, 0.5, red);
    turned.insert({{"rotation.x", 20.0}, {"rotation.y", 35.0}, {"rotation.z", 10.0}, {"anchorPoint.x", 0.5},
        {"anchorPoint.y", -0.5}});
    renderer.addSprite(turned);
    const QImage bitmap = render(renderer, background);
    ASSERT_FALSE(bitmap.isNull());

    // Turned as the holder's layer on the canvas: first about x, then y, then z.
    const double radians = 3.141592653589793 / 180;
    const Transform3D rotation = Transform3D::rotation(10 * radians, 0, 0, 1)
                                     .rotated(35 * radians, 0, 1, 0)
                                     .rotated(20 * radians, 1, 0, 0);
    const double width = 0.8, height = 0.5, a = 0.5, b = -0.5;
    const VXPoint3D pivot{0.1 + width * a / 2, 0.05 + height * b / 2, -0.2};
    const double ratio = double(outputWidth) / outputHeight;
    std::vector<QPointF> corners;
    for (auto [su, sv] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}) {
        const VXPoint3D offset = VXTransformPlaneVector(rotation, width * (su - a) / 2, height * (sv - b) / 2);
        const QPointF unit = VXProjectPoint({pivot.x + offset.x, pivot.y + offset.y, pivot.z + offset.z}, 2, ratio);
        corners.push_back({unit.x() * outputWidth, unit.y() * outputHeight});
    }
    const QPointF centre = (corners[0] + corners[1] + corners[2] + corners[3]) / 4;
    for (const QPointF& corner : corners) {
        const QPointF towardCentre = corner - centre;
        const double length = std::hypot(towardCentre.x(), towardCentre.y());
        const QPointF inside = corner - towardCentre / length * 3, outside = corner + towardCentre / length * 3;
        EXPECT_TRUE(near(pixelAt(bitmap, inside.x(), inside.y()), red)) << corner.x() << ", " << corner.y();
        EXPECT_TRUE(near(pixelAt(bitmap, outside.x(), outside.y()), blue)) << corner.x() << ", " << corner.y();
    }
}

// The nearer of two sprites lies over the farther, the background never hides one, and a sprite
// seen edge-on or without a picture draws nothing.
TEST_F(GLRendererTest, DepthOrderAndInvisibleSprites)
{
    renderer.addSprite(sprite(-0.5, 0, 0.2, 0.6, 0.6, green));   // nearer, listed first
    renderer.addSprite(sprite(-0.3, 0, 0.0, 0.6, 0.6, red));
    renderer.addSprite(sprite(0.5, 0, -0.5, 0.4, 0.4, red));     // behind the canvas plane
    QVariantMap edgeOn = sprite(0, 0.3, 0.3, 0.4, 0.2, green);
    edgeOn.insert("rotation.y", 90.0);
    renderer.addSprite(edgeOn);
    QVariantMap pictureless = sprite(0.5, 0, 0.5, 0.4, 0.4, green);
    pictureless.remove("image");
    renderer.addSprite(pictureless);
    const QImage bitmap = render(renderer, background);
    ASSERT_FALSE(bitmap.isNull());

    // Where the two left sprites overlap (x 40 to 77) the nearer one wins, though listed first.
    EXPECT_TRUE(near(pixelAt(bitmap, 60, 50), green));
    // Below the canvas, still over the background, and smaller by d / (d - z) = 0.8: centred
    // on x = 140, 16 pixels to either side.
    EXPECT_TRUE(near(pixelAt(bitmap, 140, 50), red));
    EXPECT_TRUE(near(pixelAt(bitmap, 154, 50), red));
    EXPECT_TRUE(near(pixelAt(bitmap, 158, 50), blue));
    // Nothing of the edge-on sprite (its plane holds the eye; centred on 100, 85) shows, nor
    // of the sprite without a picture (which would cover x 140 to 193).
    EXPECT_TRUE(near(pixelAt(bitmap, 100, 85), blue));
    EXPECT_TRUE(near(pixelAt(bitmap, 175, 50), blue));
}

// Translucent sprites are blended one over the other, the nearer over the farther though listed
// first, over the background; the result is opaque, white where the background is transparent.
TEST_F(GLRendererTest, TranslucentOverlapIsBlendedNearerOverFartherAndTheResultIsOpaque)
{
    const QRgb halfRed = qRgba(128, 0, 0, 128), halfGreen = qRgba(0, 128, 0, 128);
    renderer.addSprite(sprite(-0.2, 0, 0.1, 0.8, 0.6, halfRed));
    renderer.addSprite(sprite(0.2, 0, 0.0, 0.8, 0.6, halfGreen));
    QImage halfTransparent(outputWidth, outputHeight, QImage::Format_ARGB32_Premultiplied);
    halfTransparent.fill(Qt::transparent);
    for (int row = 0; row < outputHeight; ++row)
        for (int column = 0; column < outputWidth / 2; ++column)
            halfTransparent.setPixel(column, row, blue);
    const QImage bitmap = render(renderer, Image::fromBitmap(halfTransparent));
    ASSERT_FALSE(bitmap.isNull());

    // The pictures are blended as their sRGB-encoded values, as the canvas blends its layers,
    // and the blend decoded back.
    using platform::imaging::colour::linearFromSrgb;
    using platform::imaging::colour::srgbFromLinear;
    auto curve = [](const QVector4D& premultiplied, double (*f)(double)) {
        const float a = premultiplied.w();
        return QVector4D(float(f(premultiplied.x() / a) * a), float(f(premultiplied.y() / a) * a),
            float(f(premultiplied.z() / a) * a), a);
    };
    auto layer = [&](const QColor& colour) {
        return curve(platform::imaging::colour::working(colour), srgbFromLinear);
    };
    auto over = [](const QVector4D& top, const QVector4D& below) { return top + (1 - top.w()) * below; };
    auto expected = [&](const QVector4D& blended) {
        return platform::imaging::colour::fromWorking(curve(blended, linearFromSrgb)).rgba();
    };
    const QVector4D redLayer = layer(QColor::fromRgbF(1, 0, 0, 128 / 255.0));
    const QVector4D greenLayer = layer(QColor::fromRgbF(0, 1, 0, 128 / 255.0));
    const QVector4D whiteBelow(1, 1, 1, 1), blueBelow = layer(QColor(blue));
    // Left: red alone over blue; overlap over blue: green, then the nearer red; right: green
    // over white.
    EXPECT_TRUE(near(pixelAt(bitmap, 60, 50), expected(over(redLayer, blueBelow))));
    EXPECT_TRUE(near(pixelAt(bitmap, 90, 50), expected(over(redLayer, over(greenLayer, blueBelow)))));
    EXPECT_TRUE(near(pixelAt(bitmap, 140, 50), expected(over(greenLayer, whiteBelow))));
    EXPECT_TRUE(near(pixelAt(bitmap, 190, 5), white));
    for (int row = 0; row < bitmap.height(); row += 7)
        for (int column = 0; column < bitmap.width(); column += 7)
            ASSERT_EQ(qAlpha(bitmap.pixel(column, row)), 255) << column << ", " << row;
}

// A sprite turned so that half of it stands in front of a flat one and half behind is laid
// wholly under the flat one when listed before it, and wholly over it when listed after: the
// two never cut through each other, as their layers never do on the canvas.
TEST_F(GLRendererTest, ATurnedSpritePassingThroughAFlatOneIsLaidWhollyInListOrder)
{
    QVariantMap turned = sprite(-0.15, 0, 0, 0.9, 0.7, red);
    turned.insert({{"rotation.x", 15.0}, {"rotation.y", 335.0}});
    const QVariantMap flat = sprite(0.15, 0, 0, 0.9, 0.7, green);
    // Where both lie: the turned sprite's left part stands in front of the canvas plane, its right
    // part behind it.
    const QPointF nearPart(74, 50), farPart(118, 50);
    const struct {
        const char* order;
        std::vector<QVariantMap> sprites;
        QRgb shown;
    } cases[] = {{"turned first", {turned, flat}, green}, {"flat first", {flat, turned}, red}};
    for (const auto& entry : cases) {
        VX3DGLRenderer renderer;
        renderer.setDepthFactor(2);
        for (const QVariantMap& description : entry.sprites)
            renderer.addSprite(description);
        const QImage bitmap = render(renderer, background);
        ASSERT_FALSE(bitmap.isNull()) << entry.order;
        EXPECT_TRUE(near(pixelAt(bitmap, nearPart.x(), nearPart.y()), entry.shown)) << entry.order;
        EXPECT_TRUE(near(pixelAt(bitmap, farPart.x(), farPart.y()), entry.shown)) << entry.order;
        // Each shows alone where the other does not reach.
        EXPECT_TRUE(near(pixelAt(bitmap, 55, 50), red)) << entry.order;
        EXPECT_TRUE(near(pixelAt(bitmap, 150, 50), green)) << entry.order;
    }
}

// A sprite over the whole frame, unturned, gives back its own pixels, the darkest included:
// nothing on the way holds linear light in 8 bits.
TEST_F(GLRendererTest, AFullFrameSpriteComesBackWithinOneStep)
{
    QImage picture(outputWidth, outputHeight, QImage::Format_RGB32);
    for (int row = 0; row < outputHeight; ++row)
        for (int column = 0; column < outputWidth; ++column)
            picture.setPixel(column, row, qRgb((column + row) % 256, column % 64, (255 - column) % 256));
    renderer.addSprite({{"size.width", 2.0}, {"size.height", 2.0 * outputHeight / outputWidth},
        {"image", QVariant::fromValue(Image::fromBitmap(picture))}});
    const QImage bitmap = render(renderer, background);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_LE(worstDifference(bitmap, picture), 1);
}

// A picture whose extent falls a hair short of whole pixels, as a scaled photo's does (159.999995
// rows for 160), is drawn whole: the quad's top and bottom rows show the picture's own, as the
// canvas does, neither cut off nor repeated.
TEST_F(GLRendererTest, APictureAHairShortOfWholePixelsShowsItsFirstAndLastRows)
{
    const int width = 100, height = 60;
    QImage picture = solidBitmap(width, height, blue);
    for (int column = 0; column < width; ++column) {
        picture.setPixel(column, 0, red);
        picture.setPixel(column, height - 1, green);
    }
    const Image shorter = Image::fromBitmap(picture).transformed(QTransform::fromScale(1, (height - 5e-6) / height));
    ASSERT_LT(shorter.extent().height(), height);
    renderer.addSprite({{"size.width", 2.0 * width / outputWidth}, {"size.height", 2.0 * height / outputWidth},
        {"image", QVariant::fromValue(shorter)}});
    const QImage bitmap = render(renderer, solid(outputWidth, outputHeight, white));
    ASSERT_FALSE(bitmap.isNull());
    // The quad, centred, spans rows 20 to 80 counted up from the bottom.
    const double top = (outputHeight + height) / 2.0, bottom = (outputHeight - height) / 2.0;
    const struct {
        double y;
        QRgb shown;
    } rows[] = {{top - 0.5, red}, {top - 1.5, blue}, {bottom + 1.5, blue}, {bottom + 0.5, green}};
    for (const auto& row : rows)
        for (const double x : {60.5, 100.5, 139.5})
            EXPECT_TRUE(near(pixelAt(bitmap, x, row.y), row.shown)) << x << ", " << row.y;
}

// A real photo over the whole frame comes back as it went in; turned, it still renders whole.
TEST_F(GLRendererTest, ARealPhotoComesBackWithinOneStep)
{
    const QImage photo = platform::imaging::ImageFile::decode(testsupport::testDataPath("photo.jpg"))
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(photo.isNull());
    const int width = photo.width(), height = photo.height();
    QVariantMap full{{"size.width", 2.0}, {"size.height", 2.0 * height / width},
        {"image", QVariant::fromValue(Image::fromBitmap(photo))}};
    renderer.addSprite(full);
    const Image image = renderer.imageWithSize(QSizeF(width, height), solid(width, height, blue), false);
    const QImage bitmap = Context().render(image, QRectF(0, 0, width, height));
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_LE(worstDifference(bitmap, photo), 1);

    VX3DGLRenderer turned;
    turned.setDepthFactor(2);
    full.insert("rotation.y", 25.0);
    turned.addSprite(full);
    const QImage tilted
        = Context().render(turned.imageWithSize(QSizeF(width, height), solid(width, height, blue), false),
            QRectF(0, 0, width, height));
    ASSERT_FALSE(tilted.isNull());
    EXPECT_NE(tilted.pixel(width / 2, height / 2), qRgb(0, 0, 255));
}

// Regions drawn one by one (strips of a file, parts of a render) join into the whole picture.
TEST_F(GLRendererTest, AStripWiseWriteEqualsAWholeRender)
{
    const int width = 300, height = 2600;
    QVariantMap turned{{"location.x", 0.1}, {"location.y", -0.4}, {"size.width", 1.2}, {"size.height", 1.6},
        {"rotation.y", 30.0}, {"rotation.z", 12.0},
        {"image", QVariant::fromValue(solid(int(1.2 * width / 2), int(1.6 * width / 2), qRgba(0, 90, 0, 180)))}};
    renderer.addSprite(turned);
    const Image image = renderer.imageWithSize(QSizeF(width, height), solid(width, height, blue), false);
    ASSERT_FALSE(image.isNull());
    const QImage whole = Context().render(image, QRectF(0, 0, width, height));
    ASSERT_FALSE(whole.isNull());
    QTemporaryDir folder;
    const QString path = folder.filePath("strips.tif");
    ASSERT_TRUE(Context().write(image, QRectF(0, 0, width, height), path));
    QImage written(path);
    ASSERT_FALSE(written.isNull());
    EXPECT_TRUE(samePixels(written, whole));
    // Cut elsewhere than the strips: the upper and lower part rendered on their own.
    const QImage upper = Context().render(image, QRectF(0, 1300, width, 1300));
    const QImage lower = Context().render(image, QRectF(0, 0, width, 1300));
    EXPECT_TRUE(samePixels(upper, whole.copy(0, 0, width, 1300)));
    EXPECT_TRUE(samePixels(lower, whole.copy(0, 1300, width, 1300)));
}

// A render whose GL steps fail gives no picture, nor does anything built on it, and no file.
TEST_F(GLRendererTest, AGLErrorEndsTheRenderWithNoImage)
{
    renderer.setDepthFactor(0);   // the near plane at 0 is refused by the GL
    renderer.addSprite(sprite(0, 0, 0, 0.5, 0.5, red));
    const Image image = renderer.imageWithSize(QSizeF(outputWidth, outputHeight), background, false);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(Context().render(image, QRectF(0, 0, outputWidth, outputHeight)).isNull());
    EXPECT_TRUE(Context().render(solid(10, 10, red).composited(image), QRectF(0, 0, outputWidth, outputHeight))
                    .isNull());
    QTemporaryDir folder;
    const QString path = folder.filePath("failed.tif");
    EXPECT_FALSE(Context().write(image, QRectF(0, 0, outputWidth, outputHeight), path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(GLRendererTest, WithoutSpritesTheBackgroundShowsOverWhite)
{
    const QImage bitmap = render(renderer, solid(outputWidth, outputHeight / 2, blue));
    ASSERT_FALSE(bitmap.isNull());
    // A background half as high fills the middle band, centred; white above and below.
    EXPECT_TRUE(near(pixelAt(bitmap, 100, 50), blue));
    EXPECT_TRUE(near(pixelAt(bitmap, 100, 10), white));
    EXPECT_TRUE(near(pixelAt(bitmap, 100, 90), white));
    EXPECT_TRUE(renderer.imageWithSize(QSizeF(0.5, 10), background, false).isNull());
}

// A sprite's texture comes from the engine's pool, larger than its picture, and may hold what an
// earlier render drew there. Drawn magnified, the picture's edges are filtered with the texels
// beyond them: those must repeat the picture's edge, never show the earlier picture.
TEST_F(GLRendererTest, AReusedTextureShowsNothingOfTheEarlierPicture)
{
    platform::gpu::TexturePool& pool = platform::gpu::Device::shared()->texturePool();
    pool.setIdleBudget(0);
    pool.setIdleBudget(256ll << 20);
    const Image greenBackground = solid(outputWidth, outputHeight, green);
    {
        // Far larger than the output: the whole red picture is rendered into its texture.
        VX3DGLRenderer earlier;
        earlier.setDepthFactor(2);
        earlier.addSprite(sprite(0, 0, 0, 6, 4, red));
        ASSERT_FALSE(render(earlier, greenBackground).isNull());
    }
    // A smaller picture whose texture is of the same pooled size, its top right corner at the
    // centre of the output, twice as large as its pixels (halfway towards the eye).
    const struct {
        const char* name;
        double x, y;
    } corners[] = {{"top right", -2.6, -1.95}, {"top left", 2.6, -1.95}, {"bottom right", -2.6, 1.95}};
    for (const auto& corner : corners) {
        VX3DGLRenderer later;
        later.setDepthFactor(2);
        later.addSprite(sprite(corner.x, corner.y, 1, 5.2, 3.9, blue));
        const QImage bitmap = render(later, greenBackground);
        ASSERT_FALSE(bitmap.isNull());
        int reddest = 0;
        for (int row = 0; row < bitmap.height(); ++row)
            for (int column = 0; column < bitmap.width(); ++column)
                reddest = std::max(reddest, qRed(bitmap.pixel(column, row)));
        EXPECT_LE(reddest, 8) << corner.name;
        EXPECT_TRUE(near(pixelAt(bitmap, 100 + corner.x * 5, 50 + corner.y * 5), blue)) << corner.name;
    }
}

// A large picture drawn small is bound at the size it is drawn: the render makes no texture of
// the whole picture in half floats, and the picture still shows where it lands.
TEST_F(GLRendererTest, APictureDrawnSmallIsNotBoundWhole)
{
    platform::gpu::TexturePool& pool = platform::gpu::Device::shared()->texturePool();
    pool.setIdleBudget(0);
    pool.setIdleBudget(256ll << 20);
    const int side = 2048;
    const double units = side * 2.0 / outputWidth;
    // 38 units behind the canvas, 20 times farther from the eye: about 100 pixels across.
    renderer.addSprite(sprite(0, 0, -38, units, units, red));
    const qint64 before = pool.bytesMade();
    const QImage bitmap = render(renderer, background);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_LT(pool.bytesMade() - before, qint64(side) * side * 8);
    EXPECT_TRUE(near(pixelAt(bitmap, 100, 50), red));
    EXPECT_TRUE(near(pixelAt(bitmap, 100 + 45, 50), red));
    EXPECT_TRUE(near(pixelAt(bitmap, 100 + 56, 50), blue));
}

namespace {

// Stripes with grain, where two ways of reading a picture part first; translucent with a clear
// border when asked.
QImage grainy(int width, int height, bool translucent)
{
    QImage bitmap(width, height, translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    unsigned seed = 7;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            seed = seed * 1103515245 + 12345;
            const int grain = int((seed >> 16) % 25) - 12;
            const int stripe = (column / 7 + row / 5) % 2 ? 220 : 30;
            const int alpha = !translucent ? 255 : (row < 6 || column < 4) ? 0 : 60 + 190 * column / width;
            const auto channel = [&](int value) { return std::clamp(value + grain, 0, 255) * alpha / 255; };
            bitmap.setPixel(column, row, qRgba(channel(stripe), channel(row * 255 / height), channel(255 - stripe), alpha));
        }
    }
    return bitmap;
}

// The export renderer's 600 x 400 scene of the sprites over the background.
Image sceneOf(const std::vector<QVariantMap>& sprites, const Image& background)
{
    VX3DGLRenderer scene;
    scene.setDepthFactor(2);
    for (const QVariantMap& description : sprites)
        scene.addSprite(description);
    return scene.imageWithSize(QSizeF(600, 400), background, false);
}

// The 600 x 400 image `make` makes drawn by the device path and by the processor path: the
// processor's takes no device pass and comes out as the device's.
void expectDrawnWithoutDeviceAsTheDeviceDraws(const char* name, const std::function<Image()>& make)
{
    QImage drawn[2];
    int passes[2] = {};
    qint64 deviceUses = 0;
    for (int processor = 0; processor < 2; ++processor) {
        const imagingtest::PathChosen path(processor);
        const qint64 before = platform::gpu::Device::usesSoFar();
        const Image image = make();
        platform::imaging::Renderer renderer;
        drawn[processor] = QImage(600, 400, QImage::Format_ARGB32_Premultiplied);
        if (!renderer.renderInto(image.node(), QRect(0, 0, 600, 400), drawn[processor]))
            drawn[processor] = QImage();
        passes[processor] = renderer.passCount();
        deviceUses = platform::gpu::Device::usesSoFar() - before;
    }
    ASSERT_FALSE(drawn[0].isNull() || drawn[1].isNull()) << name;
    // A pixel whose centre lies on a quad's edge may fall either way, as the device's
    // rasteriser and the processor's bounds of the picture decide it; and sharpening pushes
    // the dark pixels beside a bright edge apart where a level is a small step of light, the
    // more so as the processor makes the pictures itself, a hair off the device's passes.
    EXPECT_LE(imagingtest::pixelsApart(drawn[1], drawn[0], 1), 600 * 400 / 5000) << name;
    EXPECT_LE(imagingtest::pixelsApart(drawn[1], drawn[0], 2), 600 * 400 / 100000) << name;
    EXPECT_GT(passes[0], 0) << name;
    EXPECT_EQ(passes[1], 0) << name;
    EXPECT_EQ(deviceUses, 0) << name;
}

}  // namespace

// Where the processor path is in use a scene of plain pictures is drawn on the processor, as the
// device draws it: photos turned steeply in perspective, translucent ones with clear borders over
// others, and a part of the output far from its corner.
TEST_F(GLRendererTest, TheProcessorDrawsPlainScenesAsTheDeviceDoes)
{
    // A picture as large as its quad at the output width, turned about x and then y.
    const auto photoSprite = [](double x, double y, double z, double width, double height, double aboutX,
                                 double aboutY, bool translucent) {
        QVariantMap description = sprite(x, y, z, width, height, red);
        const QImage picture = grainy(int(std::lround(width * 300)), int(std::lround(height * 300)), translucent);
        description.insert({{"image", QVariant::fromValue(Image::fromBitmap(picture))}, {"rotation.x", aboutX},
            {"rotation.y", aboutY}});
        return description;
    };
    const struct {
        const char* name;
        std::vector<QVariantMap> sprites;
        QRectF rect;   // of the 600 x 400 output
    } cases[] = {
        {"the whole width turned 25 degrees", {photoSprite(0, 0, 0, 2, 4.0 / 3, 0, 25, false)}, {}},
        {"tilted 70 degrees back", {photoSprite(0.1, -0.1, -0.3, 1.2, 0.8, 70, 10, false)}, {}},
        {"translucent over opaque, turned both ways",
            {photoSprite(-0.3, 0, 0, 1, 0.6, 15, 25, false), photoSprite(0.2, 0.1, 0.1, 0.9, 0.6, -20, -40, true)}, {}},
        {"a part far from the corner", {photoSprite(0.3, 0.1, 0, 1.6, 1, 10, 30, true)}, QRectF(430, 250, 120, 90)},
    };
    const Image photoBackground = Image::fromBitmap(grainy(600, 400, false));
    for (const auto& test : cases) {
        QImage drawn[2];
        for (int processor = 0; processor < 2; ++processor) {
            const imagingtest::PathChosen path(processor);
            const Image image = sceneOf(test.sprites, photoBackground);
            drawn[processor] = Context().render(image, test.rect.isEmpty() ? QRectF(0, 0, 600, 400) : test.rect);
        }
        ASSERT_FALSE(drawn[0].isNull() || drawn[1].isNull()) << test.name;
        EXPECT_LE(worstDifference(drawn[1], drawn[0]), 1) << test.name;
    }
}

// Where the processor path is in use, sprites of any recipe are drawn on the processor too, each
// picture made once at the size it is drawn: a photo with a drop shadow, a photo on a mount, one
// far back and so drawn scaled down; and the scene sharpened as exports are. The output asks
// nothing of the device, and comes out as the device's.
TEST_F(GLRendererTest, TheProcessorDrawsSpritesOfAnyRecipeAndSharpensThemAsTheDeviceDoes)
{
    // 300 output pixels a unit of size at the output width of 600.
    const auto spriteOf = [](const Image& picture, double x, double y, double z, double aboutX, double aboutY) {
        const QRectF extent = picture.extent();
        return QVariantMap{{"location.x", x}, {"location.y", y}, {"location.z", z}, {"size.width", extent.width() / 300},
            {"size.height", extent.height() / 300}, {"rotation.x", aboutX}, {"rotation.y", aboutY},
            {"image", QVariant::fromValue(picture)}};
    };
    const Image photo = Image::fromBitmap(grainy(240, 160, false));
    VXSimpleShadowFilter shadow;
    shadow.setDefaults();
    shadow.setValue(QStringLiteral("inputImage"), QVariant::fromValue(photo));
    const Image shadowed = shadow.outputImage();
    const Image mounted = photo.transformed(QTransform::fromTranslate(12, 12))
                              .composited(Image::fromColour(QColor(240, 230, 200)).cropped(QRectF(0, 0, 264, 184)));
    const struct {
        const char* name;
        std::vector<QVariantMap> sprites;
        bool sharpened;
    } cases[] = {
        {"a shadowed photo turned", {spriteOf(shadowed, -0.2, 0.05, 0, 15, 30)}, false},
        {"a mounted photo over a shadowed one",
            {spriteOf(shadowed, -0.3, 0, 0, -10, 20), spriteOf(mounted, 0.25, 0.05, 0.1, 20, -35)}, false},
        {"a shadowed photo far back", {spriteOf(shadowed, 0.1, 0, -1.5, 25, 10)}, false},
        {"sharpened", {spriteOf(shadowed, -0.3, 0, -0.8, -10, 20), spriteOf(mounted, 0.25, 0.05, 0.1, 20, -35)}, true},
    };
    const Image photoBackground = Image::fromBitmap(grainy(600, 400, false));
    for (const auto& test : cases) {
        expectDrawnWithoutDeviceAsTheDeviceDraws(test.name, [&] {
            Image image = sceneOf(test.sprites, photoBackground);
            if (test.sharpened) {
                const auto sharpen = platform::imaging::Filter::make(QStringLiteral("CIUnsharpMask"));
                sharpen->setValue(QStringLiteral("inputImage"), QVariant::fromValue(image));
                sharpen->setValue(QStringLiteral("inputRadius"), 1.0);
                sharpen->setValue(QStringLiteral("inputIntensity"), 0.2);
                image = sharpen->outputImage();
            }
            return image;
        });
    }
}

// Where the processor path is in use, a scene over a background of more than one picture (a photo
// on a mount, or with its drop shadow) is drawn on the processor too: the background made once,
// encoded, by the processor. The output asks nothing of the device, and comes out as the
// device's, for a background as wide as the output (read pixel for pixel) and for narrower ones
// (scaled to the output's width).
TEST_F(GLRendererTest, TheProcessorDrawsScenesOverBackgroundsOfSeveralPicturesAsTheDeviceDoes)
{
    const auto mounted = [](const QImage& bitmap, int border) {
        return Image::fromBitmap(bitmap)
            .transformed(QTransform::fromTranslate(border, border))
            .composited(Image::fromColour(QColor(240, 230, 200))
                    .cropped(QRectF(0, 0, bitmap.width() + 2 * border, bitmap.height() + 2 * border)));
    };
    VXSimpleShadowFilter shadow;
    shadow.setDefaults();
    shadow.setValue(QStringLiteral("inputImage"), QVariant::fromValue(Image::fromBitmap(grainy(240, 160, false))));
    const Image shadowed = shadow.outputImage();
    // As large as its picture: 300 output pixels a unit of size at the output width of 600.
    const QVariantMap sprite{{"location.x", 0.1}, {"location.y", 0.05}, {"location.z", 0.0},
        {"size.width", shadowed.extent().width() / 300}, {"size.height", shadowed.extent().height() / 300},
        {"rotation.x", 15.0}, {"rotation.y", 30.0}, {"image", QVariant::fromValue(shadowed)}};
    const struct {
        const char* name;
        Image background;
    } cases[] = {
        {"a translucent photo on a mount as wide as the output", mounted(grainy(560, 360, true), 20)},
        {"a photo on a narrower mount", mounted(grainy(240, 160, false), 12)},
        {"a shadowed photo", shadowed},
    };
    for (const auto& test : cases)
        expectDrawnWithoutDeviceAsTheDeviceDraws(test.name, [&] { return sceneOf({sprite}, test.background); });
}

namespace {

// The image through a builtin filter with the settings given.
Image filtered(const char* name, const Image& input, const QVariantMap& settings)
{
    const auto filter = platform::imaging::Filter::make(QString::fromLatin1(name));
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    for (auto setting = settings.begin(); setting != settings.end(); ++setting)
        filter->setValue(setting.key(), setting.value());
    return filter->outputImage();
}

}  // namespace

// Where the processor path is in use the whole scene is drawn by the processor, whatever recipe
// makes each sprite's picture, and the device is never asked for: pictures made by filters,
// drawn flat, turned in perspective, translucent, stacked by depth against the list's order,
// partly beyond the output, through a chain with a blur, and over a background of several
// pictures. Each comes out within a level of the device's drawing.
TEST_F(GLRendererTest, TheProcessorDrawsScenesOfAnyRecipeWithoutTheDeviceAsTheDeviceDoes)
{
    // As large as its picture: 300 output pixels a unit of size at the output width of 600.
    const auto spriteOf = [](const Image& picture, double x, double y, double z, QVariantMap turns = {}) {
        const QRectF extent = picture.extent();
        QVariantMap description{{"location.x", x}, {"location.y", y}, {"location.z", z},
            {"size.width", extent.width() / 300}, {"size.height", extent.height() / 300},
            {"image", QVariant::fromValue(picture)}};
        description.insert(turns);
        return description;
    };
    const Image brighter = filtered("CIExposureAdjust", Image::fromBitmap(grainy(240, 160, false)), {{"inputEV", 0.4}});
    const Image inverted = filtered("CIColorInvert", Image::fromBitmap(grainy(200, 150, false)), {});
    const Image translucent = filtered("CIExposureAdjust", Image::fromBitmap(grainy(220, 160, true)), {{"inputEV", -0.3}});
    const Image blurred = filtered("CIGaussianBlur", brighter, {{"inputRadius", 6.0}});
    const Image mount = Image::fromBitmap(grainy(240, 160, false))
                            .transformed(QTransform::fromTranslate(12, 12))
                            .composited(Image::fromColour(QColor(240, 230, 200)).cropped(QRectF(0, 0, 264, 184)));
    const Image photo = Image::fromBitmap(grainy(600, 400, false));
    const QVariantMap turned{{"rotation.x", 20.0}, {"rotation.y", 35.0}, {"rotation.z", 10.0}, {"anchorPoint.x", 0.5},
        {"anchorPoint.y", -0.5}};
    const struct {
        const char* name;
        std::vector<QVariantMap> sprites;
        Image background;
    } cases[] = {
        {"one sprite flat", {spriteOf(brighter, -0.3, -0.2, 0)}, photo},
        {"one sprite turned in 3D, far back", {spriteOf(brighter, -0.2, -0.1, -0.6, turned)}, photo},
        {"translucent over opaque", {spriteOf(inverted, -0.5, -0.3, 0), spriteOf(translucent, -0.3, -0.2, 0.1)}, photo},
        {"stacked by depth, not by the list",
            {spriteOf(inverted, -0.4, -0.3, 0.2), spriteOf(brighter, -0.3, -0.2, -0.1),
                spriteOf(translucent, -0.6, -0.4, 0.1, {{"rotation.y", -30.0}})},
            photo},
        {"partly beyond the output", {spriteOf(inverted, 0.7, 0.4, 0, {{"rotation.x", 15.0}})}, photo},
        {"a chain with a blur", {spriteOf(blurred, -0.3, -0.25, 0, {{"rotation.y", 25.0}})}, photo},
        {"over a background of several pictures", {spriteOf(brighter, -0.2, -0.1, 0)}, mount},
    };
    for (const auto& test : cases) {
        QImage drawn[2];
        qint64 deviceUses = 0;
        for (int processor = 0; processor < 2; ++processor) {
            const imagingtest::PathChosen path(processor);
            const qint64 before = platform::gpu::Device::usesSoFar();
            drawn[processor] = Context().render(sceneOf(test.sprites, test.background), QRectF(0, 0, 600, 400));
            deviceUses = platform::gpu::Device::usesSoFar() - before;
        }
        ASSERT_FALSE(drawn[0].isNull() || drawn[1].isNull()) << test.name;
        EXPECT_EQ(deviceUses, 0) << test.name;
        EXPECT_LE(worstDifference(drawn[1], drawn[0]), 1) << test.name;
    }
}

// A sprite that reaches the eye's near plane is drawn on the processor as the device draws it:
// the quad cut where it passes that plane, the rest in perspective over the background, with
// nothing from the part cut off nor from the points its plane has behind the eye. One turned so
// that an edge passes the plane, one crossing it at a corner, one wholly behind the eye; each
// within a level of the device's drawing, and the device never asked for.
TEST_F(GLRendererTest, TheProcessorCutsSpritesAtTheNearPlaneAsTheDeviceDoes)
{
    const Image brighter = filtered("CIExposureAdjust", Image::fromBitmap(grainy(240, 160, false)), {{"inputEV", 0.4}});
    const Image photo = Image::fromBitmap(grainy(600, 400, false));
    // As large as its picture: 300 output pixels a unit of size at the output width of 600.
    const auto spriteOf = [&brighter](double x, double y, double z, double aboutX, double aboutY) {
        return QVariantMap{{"location.x", x}, {"location.y", y}, {"location.z", z}, {"size.width", 0.8},
            {"size.height", 160.0 / 300}, {"rotation.x", aboutX}, {"rotation.y", aboutY},
            {"image", QVariant::fromValue(brighter)}};
    };
    const struct {
        const char* name;
        QVariantMap sprite;
        int cornersCut;
    } cases[] = {
        {"an edge passes the near plane", spriteOf(0.1, 0, 1.5, 0, 70), 2},
        {"a corner crosses the near plane", spriteOf(0.2, -0.2, 1.4, 30, 45), 1},
        {"wholly behind the eye", spriteOf(0, 0, 2.5, 10, 20), 4},
    };
    for (const auto& test : cases) {
        // The row cuts the quad as it says.
        const VXSpriteQuad quad(2, 300, 600, 400);
        int cut = 0;
        for (const VXPoint3D& corner : quad.corners(test.sprite))
            cut += -corner.z < quad.nearDepth() ? 1 : 0;
        EXPECT_EQ(cut, test.cornersCut) << test.name;
        QImage drawn[2];
        qint64 deviceUses = 0;
        for (int processor = 0; processor < 2; ++processor) {
            const imagingtest::PathChosen path(processor);
            const qint64 before = platform::gpu::Device::usesSoFar();
            drawn[processor] = Context().render(sceneOf({test.sprite}, photo), QRectF(0, 0, 600, 400));
            deviceUses = platform::gpu::Device::usesSoFar() - before;
        }
        ASSERT_FALSE(drawn[0].isNull() || drawn[1].isNull()) << test.name;
        EXPECT_EQ(deviceUses, 0) << test.name;
        EXPECT_LE(worstDifference(drawn[1], drawn[0]), 1) << test.name;
        // The sprite shows: the output is not the background alone.
        if (test.cornersCut < 4) {
            EXPECT_GT(worstDifference(drawn[1], Context().render(photo, QRectF(0, 0, 600, 400))), 16) << test.name;
        }
    }
}

// Where the scene is the input of a step that draws no scene itself (darkened or blurred), the
// processor draws the scene's regions for it as the device's painter does: the output asks
// nothing of the device, and comes out as the device's.
TEST_F(GLRendererTest, TheProcessorPaintsTheScenesRegionsForStepsBuiltOnIt)
{
    const Image brighter = filtered("CIExposureAdjust", Image::fromBitmap(grainy(240, 160, false)), {{"inputEV", 0.4}});
    const QVariantMap turned{{"location.x", -0.2}, {"location.y", -0.1}, {"location.z", 0.0}, {"size.width", 0.8},
        {"size.height", 160.0 / 300}, {"rotation.x", 20.0}, {"rotation.y", 35.0}, {"image", QVariant::fromValue(brighter)}};
    const Image photo = Image::fromBitmap(grainy(600, 400, false));
    const struct {
        const char* name;
        const char* filter;
        QVariantMap settings;
    } cases[] = {
        {"darkened", "CIExposureAdjust", {{"inputEV", -0.5}}},
        {"blurred", "CIGaussianBlur", {{"inputRadius", 3.0}}},
    };
    for (const auto& test : cases) {
        expectDrawnWithoutDeviceAsTheDeviceDraws(test.name, [&] {
            return filtered(test.filter, sceneOf({turned}, photo), test.settings).cropped(QRectF(0, 0, 600, 400));
        });
    }
}
