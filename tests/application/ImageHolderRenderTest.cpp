#include "HolderFixtures.h"

#include "application/scene/LMEnvironment.h"
#include "application/package/LMImageLocator.h"

#include "library/effects/VXEffectsCatalog.h"
#include "platform/foundation/LogCapture.h"
#include "platform/imaging/Context.h"
#include "support/CameraPhoto.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QFileInfo>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace holdertest;
using platform::imaging::Image;

namespace {

// Renders like the standard environment, remembering each image's width; the first render can
// be held until the test lets it go.
class RecordingEnvironment : public LMEnvironment {
public:
    QImage textureWithCiImage(const Image &image, const QColorSpace &colorSpace) const override
    {
        std::unique_lock lock(mutex);
        widths.push_back(image.extent().width());
        changed.wait(lock, [this] { return !holding; });
        lock.unlock();
        return LMEnvironment::textureWithCiImage(image, colorSpace);
    }
    void hold()
    {
        std::lock_guard lock(mutex);
        holding = true;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            holding = false;
        }
        changed.notify_all();
    }
    std::vector<double> recorded() const
    {
        std::lock_guard lock(mutex);
        return widths;
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    mutable std::vector<double> widths;
    bool holding = false;
};

Image patch(const QRectF &rect)
{
    return Image::fromColour(Qt::red).cropped(rect);
}

}  // namespace

class RenderTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        holder->setEnvironment(&environment);
        holder->loadImage(nullptr, writePicture(inPackage(QStringLiteral("p.png")), QSize(60, 40), Qt::red));
        showHolder(QSize(120, 80));
        pump(1.0);
        finishRenders();
    }
    void TearDown() override
    {
        environment.release();
        holder.reset();
        HolderTest::TearDown();
    }
    // The photo loaded into the holder, which stands 60 by 40 showing it whole: the texture it
    // renders, or an empty one when the photo does not load as a 60 by 40 picture.
    QImage textureOfUprightPhoto(const QString &photo)
    {
        holder->loadImage(nullptr, photo);
        EXPECT_NE(holder->image(), LMBasicImageholderView::emptyImage());
        EXPECT_EQ(holder->imageExtent().size(), QSizeF(60, 40));
        holder->setImageInside(false);
        holder->resize(60, 40);
        pump(1.0);
        finishRenders();
        const QImage texture = holder->texture();
        EXPECT_EQ(texture.size(), QSize(60, 40));
        return texture.size() == QSize(60, 40) ? texture : QImage();
    }

    RecordingEnvironment environment;
};

TEST_F(RenderTest, OfThreeQuickResultsTheFirstAndTheThirdAreRendered)
{
    ASSERT_FALSE(holder->renderer().isBusy());
    const size_t before = environment.recorded().size();
    environment.hold();
    holder->renderImage(patch({0, 0, 11, 5}));
    holder->renderImage(patch({0, 0, 12, 5}));
    holder->renderImage(patch({0, 0, 13, 5}));
    EXPECT_TRUE(holder->renderer().isBusy());
    EXPECT_EQ(holder->renderer().waitingImage().extent().width(), 13);
    environment.release();
    finishRenders();
    const std::vector<double> widths = environment.recorded();
    ASSERT_EQ(widths.size(), before + 2);
    EXPECT_EQ(widths[before], 11);
    EXPECT_EQ(widths[before + 1], 13);
    // The texture belongs to the newest render.
    EXPECT_EQ(holder->texture().width(), 13);
}

TEST_F(RenderTest, TheEffectExtentSaysWhereTheOutputLiesAroundTheCrop)
{
    const QRectF crop = holder->cropExtent();
    ASSERT_EQ(crop, QRectF(0, 0, 120, 80));
    holder->renderImage(patch({-24, -16, 168, 112}));
    finishRenders();
    const QRectF extent = holder->effectExtent();
    EXPECT_DOUBLE_EQ(extent.x(), 0.2);
    EXPECT_DOUBLE_EQ(extent.y(), 0.2);
    EXPECT_DOUBLE_EQ(extent.width(), 1.4);
    EXPECT_DOUBLE_EQ(extent.height(), 1.4);
}

TEST_F(RenderTest, TheExportImageIsFreshEachTimeAndLeavesTheScreenAlone)
{
    holder->setHolderSize({0.5, 0.5});
    const qint64 texture = holder->texture().cacheKey();
    const LMBasicImageholderView::DrawMode mode = holder->drawMode();
    const Image plain = holder->ciImageForSize({400, 300});
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.extent(), QRectF(0, 0, 200, 150));
    EXPECT_EQ(holder->texture().cacheKey(), texture);
    EXPECT_EQ(holder->drawMode(), mode);

    holder->addEffect(effectNamed(QStringLiteral("VXSimpleShadow")));
    holder->addEffect(effectNamed(QStringLiteral("Invert")));
    pump(0.2);
    finishRenders();
    const QRectF ownInput = holder->effectsChain().front()->inputImage().extent();
    const Image first = holder->ciImageForSize({400, 300});
    const Image second = holder->ciImageForSize({400, 300});
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.extent(), second.extent());
    EXPECT_EQ(rendered(first), rendered(second));
    EXPECT_EQ(holder->effectsChain().front()->inputImage().extent(), ownInput);
    EXPECT_EQ(holder->printExtent().width(), first.extent().width() / 200);
}

// The person's own pictures as cameras, phones and programs write them.
TEST_F(RenderTest, RealPicturesShowUpright)
{
    for (const QString &name : {QStringLiteral("turned6.jpg"), QStringLiteral("turned8.jpg")}) {
        SCOPED_TRACE(name.toStdString());
        const QImage texture = textureOfUprightPhoto(testsupport::testDataPath(name));
        ASSERT_FALSE(texture.isNull());
        EXPECT_GT(qRed(texture.pixel(30, 5)), 180);  // red on top
        EXPECT_GT(qBlue(texture.pixel(30, 35)), 180);
    }
}

// Each of the eight EXIF orientations, written by Exiv2 into a photo stored as the orientation
// says: the holder shows it upright, red top left, green top right, blue bottom left and yellow
// bottom right. The corners name where each upright corner lies in the stored pixels.
TEST_F(RenderTest, PhotosOfEveryExifOrientationStandUpright)
{
    enum Corner { topLeft, topRight, bottomLeft, bottomRight };
    const struct {
        int orientation;
        bool storedAcross;   // stored 40 by 60 rather than 60 by 40
        Corner stored[4];    // where upright top left, top right, bottom left, bottom right lie
    } cases[] = {
        {1, false, {topLeft, topRight, bottomLeft, bottomRight}},
        {2, false, {topRight, topLeft, bottomRight, bottomLeft}},
        {3, false, {bottomRight, bottomLeft, topRight, topLeft}},
        {4, false, {bottomLeft, bottomRight, topLeft, topRight}},
        {5, true, {topLeft, bottomLeft, topRight, bottomRight}},
        {6, true, {bottomLeft, topLeft, bottomRight, topRight}},
        {7, true, {bottomRight, topRight, bottomLeft, topLeft}},
        {8, true, {topRight, bottomRight, topLeft, bottomLeft}},
    };
    const QColor upright[4] = {QColor(230, 0, 0), QColor(0, 200, 0), QColor(0, 0, 230), QColor(230, 230, 0)};
    const QPoint probes[4] = {{12, 8}, {48, 8}, {12, 32}, {48, 32}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.orientation);
        const QSize size = c.storedAcross ? QSize(40, 60) : QSize(60, 40);
        QImage stored(size, QImage::Format_RGB32);
        QPainter painter(&stored);
        const int halfWidth = size.width() / 2;
        const int halfHeight = size.height() / 2;
        const QRect quarters[4] = {{0, 0, halfWidth, halfHeight}, {halfWidth, 0, halfWidth, halfHeight},
                                   {0, halfHeight, halfWidth, halfHeight}, {halfWidth, halfHeight, halfWidth, halfHeight}};
        for (int corner = 0; corner < 4; ++corner)
            painter.fillRect(quarters[c.stored[corner]], upright[corner]);
        painter.end();
        const QString plain = inPackage(QStringLiteral("plain%1.jpg").arg(c.orientation));
        const QString photo = inPackage(QStringLiteral("turned%1.jpg").arg(c.orientation));
        ASSERT_TRUE(stored.save(plain, "JPEG", 100));
        testsupport::CameraEntries entries;
        entries.orientation = c.orientation;
        ASSERT_TRUE(testsupport::writeCameraPhoto(plain, photo, entries));

        const QImage texture = textureOfUprightPhoto(photo);
        ASSERT_FALSE(texture.isNull());
        for (int corner = 0; corner < 4; ++corner) {
            const QColor seen = texture.pixelColor(probes[corner]);
            EXPECT_TRUE(std::abs(seen.red() - upright[corner].red()) < 50 && std::abs(seen.green() - upright[corner].green()) < 50
                        && std::abs(seen.blue() - upright[corner].blue()) < 50)
                << "corner " << corner << " shows " << seen.name().toStdString();
        }
    }
}

TEST_F(RenderTest, PicturesOfEveryKindLoadAndBrokenOnesShowTheEmptyImage)
{
    struct Case {
        QString path;
        bool loads;
        std::optional<bool> inside;  // none: as the decoder reports the file's alpha channel
    } cases[] = {{imagingData(QStringLiteral("orientation6.jpg")), true, false},
                 {imagingData(QStringLiteral("alpha.png")), true, true},
                 {imagingData(QStringLiteral("page500x250.pdf")), true, true},
                 {imagingData(QStringLiteral("halves.heic")), true, std::nullopt},
                 {imagingData(QStringLiteral("truncated.jpg")), false, false},
                 {imagingData(QStringLiteral("oversized.png")), false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_TRUE(QFileInfo::exists(c.path));
        platform::foundation::LogCapture log;
        auto made = makeHolder();
        made->loadImage(nullptr, c.path);
        if (c.loads) {
            EXPECT_NE(made->image(), LMBasicImageholderView::emptyImage());
            EXPECT_EQ(made->imageLocation(), LMImageLocator::outside);
            if (c.inside) {
                EXPECT_EQ(made->imageInside(), *c.inside);
            }
        } else {
            EXPECT_EQ(made->image(), LMBasicImageholderView::emptyImage());
            EXPECT_EQ(made->imageName(), QStringLiteral("NoImage.jpg"));
            EXPECT_EQ(made->imageLocation(), LMImageLocator::resource);
            EXPECT_TRUE(log.contains(QStringLiteral("Could not load the image")));
        }
    }
    // A soft edge stays soft in the texture.
    holder->loadImage(nullptr, imagingData(QStringLiteral("alpha.png")));
    pump(1.0);
    finishRenders();
    const QImage texture = holder->texture();
    bool soft = false;
    for (int y = 0; y < texture.height() && !soft; ++y)
        for (int x = 0; x < texture.width() && !soft; ++x)
            soft = qAlpha(texture.pixel(x, y)) > 0 && qAlpha(texture.pixel(x, y)) < 255;
    EXPECT_TRUE(soft);
}

// Writes the textures of typical holders for people to look at.
TEST_F(RenderTest, TexturesArePhotographed)
{
    const QString folder = QStringLiteral(QUORVANTA_SCREENSHOT_FOLDER);
    QDir().mkpath(folder);
    // A picture whose mirror and turn are plain to see: a marked corner and a letter.
    QImage picture(400, 300, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 300);
        sky.setColorAt(0, QColor(90, 150, 220));
        sky.setColorAt(1, QColor(240, 200, 120));
        painter.fillRect(picture.rect(), sky);
        painter.fillRect(QRect(0, 0, 90, 70), QColor(200, 40, 40));
        QFont font;
        font.setPixelSize(180);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("F"));
    }
    const QString photo = inPackage(QStringLiteral("shot.jpg"));
    ASSERT_TRUE(picture.save(photo));
    struct Shot {
        QString name;
        bool inside, flipped;
        double rotation;
        QStringList effects;
    } shots[] = {{QStringLiteral("fit"), true, false, 0, {}},
                 {QStringLiteral("fill"), false, false, 0, {}},
                 {QStringLiteral("flipped"), false, true, 0, {}},
                 {QStringLiteral("turned"), true, false, 30, {}},
                 {QStringLiteral("two-effects"), true, false, 0, {QStringLiteral("VXSimpleShadow"), QStringLiteral("VXDimmedBW")}}};
    for (const Shot &shot : shots) {
        SCOPED_TRACE(shot.name.toStdString());
        holder->setupEffects({});
        holder->loadImage(nullptr, photo);
        holder->resize(320, 200);
        holder->setImageInside(shot.inside);
        holder->setImageFlipped(shot.flipped);
        holder->setImageRotation(shot.rotation);
        for (const QString &effect : shot.effects)
            holder->addEffect(effectNamed(effect));
        pump(1.0);
        finishRenders();
        ASSERT_FALSE(holder->texture().isNull());
        EXPECT_TRUE(holder->texture().save(folder + QStringLiteral("/holder-%1.png").arg(shot.name)));
    }
}

TEST_F(RenderTest, ClosingThePickerWithoutAChoiceShowsThePreviousResultAgain)
{
    const QImage before = holder->texture();
    ASSERT_FALSE(before.isNull());
    const QPoint middle(before.width() / 2, before.height() / 2);
    std::unique_ptr<VXEffect> preview = effectNamed(QStringLiteral("Invert"));
    ASSERT_TRUE(preview);
    holder->effectPickerPreviewing(preview.get());
    finishRenders();
    EXPECT_LT(qRed(holder->texture().pixel(middle)), 60);  // red inverted
    EXPECT_GT(qGreen(holder->texture().pixel(middle)), 200);
    holder->effectPickerPreviewing(nullptr);
    finishRenders();
    const QRgb shown = holder->texture().pixel(middle);
    EXPECT_NEAR(qRed(shown), qRed(before.pixel(middle)), 2);
    EXPECT_NEAR(qGreen(shown), qGreen(before.pixel(middle)), 2);
    EXPECT_TRUE(holder->effectsChain().empty());
}

namespace {

// Pixels of two pictures of one size whose colours differ by more than 40 in some channel.
qint64 differingPixels(const QImage &a, const QImage &b)
{
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 40)
                ++differing;
        }
    }
    return differing;
}

// 1600 x 1200 in red, green, blue and white quadrants, with a black mark that tells a turn from
// a flip.
QImage quadrantsPhoto()
{
    QImage quadrants(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&quadrants);
    painter.fillRect(0, 0, 800, 600, Qt::red);
    painter.fillRect(800, 0, 800, 600, Qt::green);
    painter.fillRect(0, 600, 800, 600, Qt::blue);
    painter.fillRect(800, 600, 800, 600, Qt::white);
    painter.fillRect(200, 900, 300, 150, Qt::black);
    painter.end();
    return quadrants;
}

}  // namespace

// A high-quality crop that shrinks a JPEG photo reads the photo decoded at a reduced scale; the
// picture lands where the whole decode puts it, moved, zoomed and turned alike.
TEST_F(RenderTest, AShrinkingHighQualityCropOfAJpegShowsWhatTheWholeDecodeShows)
{
    const QImage quadrants = quadrantsPhoto();
    const QString path = inPackage(QStringLiteral("quadrants.jpg"));
    ASSERT_TRUE(quadrants.save(path, "JPEG", 95));
    holder->loadImage(nullptr, path);
    const struct {
        double scale, rotation;
        QPointF position;
    } cases[] = {{1.0, 0, {0.5, 0.5}}, {1.4, 30, {0.4, 0.6}}, {2.5, -75, {0.7, 0.3}}};
    for (const auto &c : cases) {
        holder->setImageScale(c.scale);
        holder->setImageRotation(c.rotation);
        holder->setImagePosition(c.position);
        // Drawn at a tenth of the photo's width and more: decoded at an eighth to three eighths.
        const QImage whole = rendered(holder->cropToSize({160, 120}, {1600, 1200}, 1.0));
        holder->setHighQualityScaling(true);
        const QImage fine = rendered(holder->cropToSize({160, 120}, {1600, 1200}, 1.0));
        holder->setHighQualityScaling(false);
        ASSERT_FALSE(whole.isNull());
        ASSERT_EQ(fine.size(), whole.size()) << c.rotation;
        // Only the quadrants' borders may differ, where the two resamplings blur differently.
        EXPECT_LT(differingPixels(whole, fine), qint64(whole.width()) * whole.height() / 20) << c.rotation;
    }
}

// The screen crop and the high-quality crop of a JPEG photo read it decoded at a reduced scale;
// the picture lands where the whole decode of the same photo as PNG (never reduced) puts it,
// moved, zoomed, turned and flipped alike.
TEST_F(RenderTest, AShrinkingCropOfAJpegShowsWhatThePngOfThePhotoShows)
{
    const QImage quadrants = quadrantsPhoto();
    const QString jpeg = inPackage(QStringLiteral("quadrants.jpg"));
    const QString png = inPackage(QStringLiteral("quadrants.png"));
    ASSERT_TRUE(quadrants.save(jpeg, "JPEG", 95) && quadrants.save(png, "PNG"));
    const struct {
        bool highQuality, flipped;
        double scale, rotation;
        QPointF position;
        QSizeF area;
    } cases[] = {{false, false, 1.0, 0, {0.5, 0.5}, {160, 120}},    // an eighth
                 {false, true, 1.4, 30, {0.4, 0.6}, {160, 120}},
                 {false, false, 2.5, -75, {0.7, 0.3}, {160, 120}},  // three eighths
                 {false, false, 1.0, 10, {0.5, 0.5}, {700, 500}},   // a half
                 {true, true, 1.4, 30, {0.4, 0.6}, {160, 120}},
                 {true, false, 1.0, 0, {0.5, 0.5}, {450, 300}}};
    for (const auto &c : cases) {
        const auto crop = [&](const QString &path) {
            holder->loadImage(nullptr, path);
            holder->setHighQualityScaling(c.highQuality);
            holder->setImageFlipped(c.flipped);
            holder->setImageScale(c.scale);
            holder->setImageRotation(c.rotation);
            holder->setImagePosition(c.position);
            return rendered(holder->cropToSize(c.area, {1600, 1200}, 1.0));
        };
        const QImage whole = crop(png);
        const QImage reduced = crop(jpeg);
        ASSERT_FALSE(whole.isNull()) << c.rotation;
        ASSERT_EQ(reduced.size(), whole.size()) << c.rotation;
        // Only the quadrants' borders may differ, where the resamplings blur differently.
        EXPECT_LT(differingPixels(whole, reduced), qint64(whole.width()) * whole.height() / 20)
            << c.highQuality << " " << c.rotation;
    }
    holder->setHighQualityScaling(false);
}

// Shown at about an eighth of its size, a photo of one-pixel black and white columns is an even
// grey: the reduced decode averages the columns away, where sampling the whole decode would pick
// some and miss others in a beat across the picture.
TEST_F(RenderTest, AFinelyStripedJpegShrunkOnScreenIsAnEvenGrey)
{
    QImage stripes(1600, 1200, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x) {
        const QRgb colour = x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, colour);
    }
    const QString path = inPackage(QStringLiteral("stripes.jpg"));
    ASSERT_TRUE(stripes.save(path, "JPEG", 100));
    holder->loadImage(nullptr, path);
    const QImage shown = rendered(holder->cropToSize({210, 158}, {1600, 1200}, 1.0));
    ASSERT_FALSE(shown.isNull());
    int darkest = 255, lightest = 0;
    for (int y = 2; y < shown.height() - 2; ++y) {
        for (int x = 2; x < shown.width() - 2; ++x) {
            darkest = std::min(darkest, qGreen(shown.pixel(x, y)));
            lightest = std::max(lightest, qGreen(shown.pixel(x, y)));
        }
    }
    EXPECT_GT(darkest, 100);
    EXPECT_LT(lightest, 160);
}

TEST_F(RenderTest, ReducedResolutionHighQualityAndTheControlKeyShapeTheCrop)
{
    holder->setImageScale(1.3);
    const QRectF plain = holder->cropToSize({120, 80}, {1200, 800}, 2.0).extent();
    holder->setHighQualityScaling(true);
    const QRectF fine = holder->cropToSize({120, 80}, {1200, 800}, 2.0).extent();
    holder->setHighQualityScaling(false);
    EXPECT_EQ(plain, QRectF(0, 0, 240, 160));
    EXPECT_NEAR(fine.width(), plain.width(), 1.0);
    EXPECT_NEAR(fine.height(), plain.height(), 1.0);

    // Slow renders: a quarter of the screen resolution, unless Control is held.
    holder->setRenderTimeFactor(4.0);
    holder->updateCrop(LMBasicImageholderView::CropUpdate::now);
    EXPECT_EQ(holder->drawMode(), LMBasicImageholderView::DrawMode::reducedScreen);
    EXPECT_EQ(holder->cropExtent(), QRectF(0, 0, 30, 20));
    holder->setControlKeyHeld(true);
    holder->updateCrop(LMBasicImageholderView::CropUpdate::now);
    holder->setControlKeyHeld(false);
    EXPECT_EQ(holder->cropExtent(), QRectF(0, 0, 120, 80));
    // A moment after the last reduced render the holder returns to full resolution.
    holder->updateCrop(LMBasicImageholderView::CropUpdate::now);
    holder->updateDrawMode();
    pump(0.35);
    EXPECT_EQ(holder->drawMode(), LMBasicImageholderView::DrawMode::fullScreen);
    EXPECT_DOUBLE_EQ(holder->renderTimeFactor(), 1.0);
    EXPECT_EQ(holder->cropExtent(), QRectF(0, 0, 120, 80));
    finishRenders();
}
