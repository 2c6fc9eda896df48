#include "HolderFixtures.h"

#include "application/holders/LMHolderRenderer.h"
#include "application/holders/LMPlaceholderModel.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderModel.h"
#include "application/package/LMImageLoad.h"

#include <QPainter>

using namespace holdertest;
using platform::imaging::Image;

namespace {

// A photo of 80 × 40 pixels, red on the left half and blue on the right.
QString writeHalves(const QString &path)
{
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(40, 0, 40, 40, Qt::blue);
    image.save(path);
    return path;
}

bool near(QRgb pixel, QColor expected)
{
    return std::abs(qRed(pixel) - expected.red()) < 8 && std::abs(qGreen(pixel) - expected.green()) < 8
           && std::abs(qBlue(pixel) - expected.blue()) < 8 && qAlpha(pixel) > 247;
}

}  // namespace

// Pictures made from a holder's model alone, with no view and no window.
class HolderRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerLibraryFilters();
        ASSERT_TRUE(folder.isValid());
        photo = writeHalves(folder.filePath(QStringLiteral("halves.png")));
    }

    // A placed holder of half the canvas each way whose photo is mirrored, zoomed to twice its
    // size, moved a quarter of the holder to the right and inverted.
    void describeHolder(LMPlaceholderModel &model) const
    {
        model.setImage(VXCachedImage::cachedImageFile(photo, VXCachedImage::CacheStrategy::DropAfterFiveMinutes));
        model.setImageName(QStringLiteral("halves.png"));
        model.setHolderSize({0.5, 0.5});
        model.setPosition({0.25, 0.75});
        model.transform().inside = false;
        model.transform().flipped = true;
        model.transform().scale = 2;
        model.transform().position = {0.75, 0.5};
        model.effects().push_back(effectNamed(QStringLiteral("Invert")));
    }

    QTemporaryDir folder;
    QString photo;
    const QSizeF canvas{400, 200};
};

TEST_F(HolderRendererTest, AModelAloneRendersItsPhotoLaidInMirroredAndThroughItsChain)
{
    LMPlaceholderModel model;
    describeHolder(model);
    LMHolderRenderer renderer(model);
    const Image picture = renderer.pictureForCanvas(canvas, true);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.extent(), QRectF(0, 0, 200, 100));
    EXPECT_EQ(renderer.pictureExtent(), QRectF(0, 0, 1, 1));

    // Twice as wide as the holder and centred three quarters across it, the mirrored photo
    // reaches from -50 to 350: blue up to 150, then red; inverted, yellow then cyan.
    const QImage pixels = rendered(picture);
    struct Case {
        int x;
        QColor colour;
    } cases[] = {{25, QColor(255, 255, 0)}, {125, QColor(255, 255, 0)}, {175, QColor(0, 255, 255)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_TRUE(near(pixels.pixel(c.x, 50), c.colour)) << std::hex << pixels.pixel(c.x, 50);
    }
    // The holder's own effect is left as it was: the render ran a copy of the chain.
    EXPECT_TRUE(model.effects().front()->inputImage().isNull());

    // A view showing the same description gives the same picture, and the model the same
    // canvas width at which the photo shows at full resolution (what a merge is made at).
    LMPlaceholderView view;
    view.setupWithDictionary(model.describe(nullptr, false));
    EXPECT_EQ(rendered(view.ciImageForSize(canvas, LMBasicImageholderView::Scaling::highQuality)), pixels);
    view.setCanvasSize(canvas);
    EXPECT_DOUBLE_EQ(model.maxCanvasWidth(canvas.width() / canvas.height()), view.maxCanvasWidth());
}

TEST_F(HolderRendererTest, APlacedModelsSpriteStandsWhereItsPlacementSays)
{
    LMPlaceholderModel model;
    describeHolder(model);
    model.rotation()[2] = 30;
    const QVariantMap sprite = LMHolderRenderer::spriteForCanvas(model, canvas, true);
    ASSERT_TRUE(sprite.value(QStringLiteral("image")).canConvert<Image>());
    EXPECT_EQ(sprite.value(QStringLiteral("image")).value<Image>().extent(), QRectF(0, 0, 200, 100));
    // In the renderer's units, half the canvas's width: the centre a quarter across and three
    // quarters up.
    EXPECT_DOUBLE_EQ(sprite.value(LMPlaceholderModel::keyLocationX).toDouble(), -0.5);
    EXPECT_DOUBLE_EQ(sprite.value(LMPlaceholderModel::keyLocationY).toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(sprite.value(LMPlaceholderModel::keySizeWidth).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(sprite.value(LMPlaceholderModel::keySizeHeight).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(sprite.value(LMPlaceholderModel::keyRotationZ).toDouble(), 30);
}

TEST_F(HolderRendererTest, APhotoStillBeingReadIsWaitedForWithoutAView)
{
    LMPlaceholderModel model;
    model.setHolderSize({0.5, 0.5});
    QObject context;
    model.setPendingLoad(std::make_unique<LMImageLoad>(photo, [] {}, &context));
    ASSERT_TRUE(model.isLoading());
    const Image picture = LMHolderRenderer(model).pictureForCanvas(canvas, false);
    EXPECT_FALSE(model.isLoading());
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.extent(), QRectF(0, 0, 200, 100));
    // Unmirrored and unmoved, the photo covers the holder: red on the left, blue on the right.
    const QImage pixels = rendered(picture);
    EXPECT_TRUE(near(pixels.pixel(50, 50), Qt::red)) << std::hex << pixels.pixel(50, 50);
    EXPECT_TRUE(near(pixels.pixel(150, 50), Qt::blue)) << std::hex << pixels.pixel(150, 50);
}

TEST_F(HolderRendererTest, ATextModelIsDrawnFromItsTextWithoutAView)
{
    LMTextholderModel model;
    model.setHolderSize({0.5, 0.5});
    model.setText(QStringLiteral("Harbour"));
    model.setFontName(QStringLiteral("DejaVu Sans"));
    model.setColor(platform::foundation::Color::deviceRGB(1, 0, 0, 1));
    const QImage pixels = rendered(LMHolderRenderer(model).pictureForCanvas(canvas, false));
    ASSERT_FALSE(pixels.isNull());
    int red = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            red += near(pixels.pixel(x, y), Qt::red) ? 1 : 0;
    EXPECT_GT(red, 100) << "the text's letters are drawn in its colour";
}
