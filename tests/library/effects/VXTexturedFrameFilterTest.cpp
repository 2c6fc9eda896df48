/*
 * Renders the kernels and cached images of VXTexturedFrameFilter and compares them with values
 * worked out on the CPU, by pixel, by extent or by node identity. The helpers at the top form a
 * chain: partCoord turns a position in the frame into one in the part picture, partAt samples
 * partPixel there, and the kernel test sets the result against the rendered pixel. Later tests
 * drive the filter through setValue, where canvasProportion times inputWidth gives the border in
 * pixels, and read back the mask, shadow, frame or output. Working coordinates run upwards while
 * rendered rows count from the top, so y is flipped in several places.
 */
#include "library/frames/VXFrameCatalog.h"
#include "library/frames/VXTexturedFrameFilter.h"

#include "FilterRendering.h"
#include "FramePartsTest.h"

#include "support/TestData.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/ImageFile.h"

#include <gtest/gtest.h>


#include <cmath>

using platform::foundation::NotificationCenter;
using platform::imaging::Image;
using platform::imaging::Kernel;
using platform::imaging::Sampler;

namespace {

// Serves as both width and height of the part. It has to stay larger than twice the biggest corner
// used below: with a corner of 4 a middle of 4 texels is left, and partCoord clamps to a range
// inside that middle, which std::clamp needs to be non-empty.
constexpr int partSide = 12;

// A part picture whose every pixel differs; rows from the top.
QVector4D partPixel(int column, int row)
{
    // Red climbs from 0.05 to 0.93 along a row and green falls from 0.9 to 0.13 down the rows, so
    // no channel leaves 0 to 1 and a swapped or mirrored axis shows up as a wrong colour.
    return QVector4D(0.05f + 0.08f * column, 0.9f - 0.07f * row, 0.3f, 1.0f);
}

// The part read in working coordinates (y up) with bilinear filtering, edges clamped.
QVector4D partAt(double x, double y)
{
    // Takes the row counted from the bottom and turns it into partPixel's row from the top, so up
    // = 0 is row 11. Clamping comes first, which makes reads past an edge repeat the edge pixel.
    const auto texel = [](int column, int up) {
        column = std::clamp(column, 0, partSide - 1);
        up = std::clamp(up, 0, partSide - 1);
        return partPixel(column, partSide - 1 - up);
    };
    // Texel centres lie at half positions, hence the half taken off: x = 6.75 gives fx = 6.25,
    // which mixes three quarters of column 6 with one quarter of column 7. At x = 6.5 column 6 is
    // read alone.
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float ax = float(fx - x0), ay = float(fy - y0);
    return (texel(x0, y0) * (1 - ax) + texel(x0 + 1, y0) * ax) * (1 - ay)
           + (texel(x0, y0 + 1) * (1 - ax) + texel(x0 + 1, y0 + 1) * ax) * ay;
}

// Where a point of the frame reads the part along one axis (see the kernel's comment).
double partCoord(double u, double length, double corner, double scale, double pieces)
{
    // Corners are given in part pixels and drawn scale times larger. For a length of 40, corner 3
    // and scale 2, each corner covers 6 pixels and the middle has 28 left to fill.
    const double outCorner = corner * scale;
    const double middle = length - 2 * outCorner;
    double coord;
    // When the corners fill or overrun the length there is no middle, and each half reads from its
    // own end. With length 10, corner 4 and scale 2, u = 4.5 reads 2.25 and u = 5.5 reads 12 -
    // 2.25 = 9.75. This branch also keeps the division by middle below away from zero.
    if (middle <= 0)
        coord = u < 0.5 * length ? u / scale : partSide - (length - u) / scale;
    else if (u < outCorner)
        coord = u / scale;
    else if (u > length - outCorner)
        coord = partSide - (length - u) / scale;
    else {
        // The whole part of t counts finished repeats and the fraction is the place within the
        // current one. With length 40, corner 3, scale 2 and 3 pieces, u = 20.5 gives t = 14.5 /
        // 28 * 3, about 1.55, which reads the part at 3 + 0.55 * 6, about 6.3.
        const double t = (u - outCorner) / middle * pieces;
        // Holding the position half a texel inside the middle stops the bilinear read from mixing
        // in corner texels where a piece begins or ends. For corner 3 the range is 3.5 to 8.5, the
        // centres of the first and last middle texels.
        coord = std::clamp(corner + (t - std::floor(t)) * (partSide - 2 * corner), corner + 0.5, partSide - corner - 0.5);
    }
    // The same hold applies at the outer edges: at scale 2 the first pixel, u = 0.5, would read
    // 0.25 and is moved to 0.5.
    return std::clamp(coord, 0.5, partSide - 0.5);
}

Image photo()
{
    return Image::fromBitmap(platform::imaging::ImageFile::decode(testsupport::testDataPath(QStringLiteral("photo.jpg"))));
}

// The extent is passed on with its fractions, because the mask test depends on pictures that do
// not start on whole pixels.
Image plainPicture(const QRectF &extent)
{
    return Image::fromColour(QColor(Qt::gray)).cropped(extent);
}

// Borrows the base of one shipped material, so that descriptions built from a dictionary in the
// tests can find the package's own files.
QString packagePath()
{
    return VXFrameCatalog::sharedFrameCatalog().frameWithName(QStringLiteral("FRM-F#001#Paper-Cream"))->baseURL();
}

class TexturedFrameFilter : public frameparts::ClockedTest {
protected:
    // A material of the shipped package whose changes are announced.
    std::shared_ptr<VXFrameDescription> material(const QVariantMap &dictionary)
    {
        auto frame = std::make_shared<VXFrameDescription>(dictionary, packagePath(), true);
        frame->setUndoManager(&undo);
        return frame;
    }

    // The descriptions made by material() are handed this object's address. As a fixture member it
    // outlives the frames and filters that are local to a test body.
    platform::foundation::UndoManager undo;
};

}  // namespace

TEST_F(TexturedFrameFilter, KernelsMatchTheirReferences)
{
    VXTexturedFrameFilter filter;
    const Image part = filtertest::workingImage(partSide, partSide, partPixel);
    const struct {
        QRectF rect;
        double corner, scale;
        QVector2D repeats;
    } frames[] = {
        {{0, 0, 20, 16}, 4, 1.0, {1, 1}},     // the middle stretched
        {{2, 3, 40, 30}, 3, 2.0, {3, 2}},     // scaled corners, repeated middles
        {{0, 0, 10, 9}, 4, 2.0, {1, 1}},      // corners that meet
    };
    const auto drawFrame = filter.kernelWithName(QStringLiteral("drawFrame"));
    ASSERT_TRUE(drawFrame);
    for (const auto &row : frames) {
        SCOPED_TRACE(testing::Message() << row.rect.width() << "x" << row.rect.height() << " scale " << row.scale);
        // The arguments go by position: frame rectangle, part, corner size, scale and repeats. The
        // second case starts at (2, 3), so a kernel that measured from the coordinate origin and
        // not from the rectangle's corner would fail there.
        const Image drawn = drawFrame->apply(row.rect, {VXFilter::vectorForRect(row.rect), Sampler(part),
                                                        QVector2D(float(row.corner), float(row.corner)), row.scale, row.repeats});
        const QImage rendered = filtertest::renderWorking(drawn, row.rect);
        for (int pixelRow = 0; pixelRow < int(row.rect.height()); ++pixelRow) {
            for (int column = 0; column < int(row.rect.width()); ++column) {
                // Both are measured from the rectangle's lower left corner at the pixel's centre.
                // Row 0 is the top row, so in a frame 30 high it has v = 29.5.
                const double u = column + 0.5, v = row.rect.height() - pixelRow - 0.5;
                const QVector4D expected = partAt(partCoord(u, row.rect.width(), row.corner, row.scale, row.repeats.x()),
                                                  partCoord(v, row.rect.height(), row.corner, row.scale, row.repeats.y()));
                EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, pixelRow), expected, 3e-3f))
                    << column << ", " << pixelRow;
            }
        }
    }

    // The plain border: full within the width of every side, empty further in.
    const QRectF area(0, 0, 12, 10);
    const QImage border = filtertest::renderWorking(
        filter.kernelWithName(QStringLiteral("lineBorder"))->apply(area, {VXFilter::vectorForRect(area), 3.0}), area);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 12; ++column) {
            // Counts whole pixels to the nearest side. With a width of 3, columns 0 to 2 and 9 to
            // 11 are covered, as are rows 0 to 2 and 7 to 9, which leaves a clear centre of 6 by 4
            // pixels.
            const int distance = std::min(std::min(column, 11 - column), std::min(row, 9 - row));
            const float coverage = distance < 3 ? 1.0f : 0.0f;
            EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(border, column, row), QVector4D(1, 1, 1, 1) * coverage))
                << column << ", " << row;
        }
    }

    // The inner shadow darkens by its alpha.
    const Image picture = filtertest::workingImage(2, 1, [](int column, int) {
        return column ? QVector4D(0.4f, 0.2f, 0.1f, 0.5f) : QVector4D(0.8f, 0.6f, 0.4f, 1.0f);
    });
    const Image shadow = filtertest::workingImage(2, 1, [](int column, int) {
        return column ? QVector4D(0, 0, 0, 0.25f) : QVector4D(0.1f, 0.1f, 0.1f, 0.5f);
    });
    const QImage multiplied = filtertest::renderWorking(
        filter.kernelWithName(QStringLiteral("innerMultiply"))->apply(QRectF(0, 0, 2, 1), {Sampler(picture), Sampler(shadow)}),
        QRectF(0, 0, 2, 1));
    // The picture is multiplied by the shadow's colour plus one minus its alpha, here 0.1 + 0.5 =
    // 0.6, so 0.8 becomes 0.48. The second pixel has a black shadow of alpha 0.25 and a factor of
    // 0.75. The picture's own alpha is carried through in both.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(multiplied, 0, 0), QVector4D(0.48f, 0.36f, 0.24f, 1.0f)));
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(multiplied, 1, 0), QVector4D(0.3f, 0.15f, 0.075f, 0.5f)));
}

TEST_F(TexturedFrameFilter, WidthsAreHeldToTheirRanges)
{
    // Values outside a range go to its nearer end, but the non-finite ones go to the lower end:
    // infinity gives a shadow width of 0 while 1e12 gives 1. The border width never reaches zero,
    // whereas the shadow width may, since zero turns the shadow off.
    const struct {
        const char *key;
        QVariant given;
        double stored;
    } rows[] = {
        {"inputWidth", 0.0, 0.0001},  {"inputWidth", -3.0, 0.0001},   {"inputWidth", 0.05, 0.05},
        {"inputWidth", 1e9, 0.2},     {"inputWidth", qQNaN(), 0.0001}, {"inputShadowWidth", -1.0, 0.0},
        {"inputShadowWidth", 0.3, 0.3}, {"inputShadowWidth", 1e12, 1.0}, {"inputShadowWidth", qInf(), 0.0},
    };
    for (const auto &row : rows) {
        VXTexturedFrameFilter filter;
        filter.setValue(QString::fromUtf8(row.key), row.given);
        EXPECT_DOUBLE_EQ(filter.value(QString::fromUtf8(row.key)).toDouble(), row.stored) << row.key << " " << row.given.toDouble();
    }
    // The smallest width at a large proportion is still a one-pixel border.
    VXTexturedFrameFilter filter;
    // A width of 0 is stored as 0.0001, which at a proportion of 1000 is a tenth of a pixel. The
    // expected extent is one pixel larger on each side, so the border is not rounded away.
    filter.setFrameDescription(VXFrameCatalog::plainFrame());
    filter.setValue(QStringLiteral("canvasProportion"), 1000.0);
    filter.setValue(QStringLiteral("inputWidth"), 0.0);
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(plainPicture(QRectF(0, 0, 20, 10))));
    EXPECT_EQ(filter.cachedMask().extent(), QRectF(-1, -1, 22, 12));
}

TEST_F(TexturedFrameFilter, TheMaskIsKeptForTheSameWholePixelInteriorAndGrowsWithTheInset)
{
    // The interior is the set of whole pixels inside the extent. From 0.4 to 101.4 it runs from 1
    // to 101, one wider than in the first picture, and from 0.5 to 50.5 it is 49 high where it was
    // 50, so both of those need a new mask.
    const struct {
        QRectF first, second;
        bool kept;
    } rows[] = {
        {{0.4, 0, 100, 50}, {0.1, 0, 100, 50}, true},   // both (1, 0, 99, 50)
        {{0.4, 0, 100, 50}, {0.4, 0, 101, 50}, false},
        {{0, 0, 100, 50}, {0, 0.5, 100, 50}, false},
    };
    for (const auto &row : rows) {
        VXTexturedFrameFilter filter;
        filter.setFrameDescription(VXFrameCatalog::plainFrame());
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(plainPicture(row.first)));
        const Image mask = filter.cachedMask();
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(plainPicture(row.second)));
        // Node identity tells a reused image from a rebuilt one, which equal pixels or extents
        // could not do.
        EXPECT_EQ(filter.cachedMask().node() == mask.node(), row.kept) << row.second.x() << " " << row.second.width();
    }

    // A border of 20 pixels half inside the picture grows the frame by 10 on every side.
    VXTexturedFrameFilter filter;
    filter.setFrameDescription(material({{"Texture.Color", "1 0 0 1"}, {"Inset", 0.5}}));
    filter.setValue(QStringLiteral("canvasProportion"), 100.0);
    filter.setValue(QStringLiteral("inputWidth"), 0.2);
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(plainPicture(QRectF(0, 0, 100, 80))));
    EXPECT_EQ(filter.cachedMask().extent(), QRectF(-10, -10, 120, 100));
    // With forceInside the whole border lies within the picture, whatever the material's inset.
    // The mask built just before must also be given up, as its extent no longer fits.
    filter.setValue(QStringLiteral("forceInside"), true);
    EXPECT_EQ(filter.cachedMask().extent(), QRectF(0, 0, 100, 80));
}

TEST_F(TexturedFrameFilter, TheInnerShadowBlursTheMaskByTheShorterSide)
{
    VXTexturedFrameFilter filter;
    filter.setFrameDescription(VXFrameCatalog::plainFrame());
    filter.setValue(QStringLiteral("canvasProportion"), 1000.0);
    filter.setValue(QStringLiteral("inputWidth"), 0.05);
    filter.setValue(QStringLiteral("inputShadowWidth"), 0.05);
    // The sides differ so that the radius shows which one is used: 0.05 of the shorter side is 40,
    // while the longer one would give 50.
    const QRectF extent(0, 0, 1000, 800);
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(plainPicture(extent)));
    // Builds the expected shadow from stock filters, the mask blurred and then inverted. The mask
    // itself comes from the filter under test, so only the blur and inversion are checked here.
    const auto blur = platform::imaging::Filter::make(QStringLiteral("CIGaussianBlur"));
    const auto invert = platform::imaging::Filter::make(QStringLiteral("CIColorInvert"));
    blur->setValue(QStringLiteral("inputImage"), QVariant::fromValue(filter.cachedMask()));
    blur->setValue(QStringLiteral("inputRadius"), 40.0);
    invert->setValue(QStringLiteral("inputImage"), QVariant::fromValue(blur->outputImage()));
    // One row near mid-height, at least 390 pixels from the top and bottom borders. That is more
    // than nine blur radii, so just the left border shapes the values.
    const QRectF strip(0, 390, 200, 1);
    const QImage expected = filtertest::renderWorking(invert->outputImage(), strip);
    const QImage actual = filtertest::renderWorking(filter.cachedShadow(), strip);
    EXPECT_EQ(filter.cachedShadow().extent(), extent);
    for (const int column : {0, 60, 90, 120, 199})
        EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(actual, column, 0), filtertest::pixelOf(expected, column, 0)))
            << column;
    // No shadow width means a null image, not a clear one, so users of cachedShadow have to check
    // for that.
    filter.setValue(QStringLiteral("inputShadowWidth"), 0.0);
    EXPECT_TRUE(filter.cachedShadow().isNull());
}

TEST_F(TexturedFrameFilter, MaterialChangesAskForOneUpdateAfterTheDelay)
{
    const auto frame = material({{"Texture.Color", "1 0 0 1"}});
    int updates = 0;
    VXTexturedFrameFilter filter;
    // The observer is matched by the sender's address. The cast to the Filter base comes first
    // because converting to a base class can change the address, and the one registered has to
    // equal the one posted.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("vxfilterupdate"), static_cast<const void *>(static_cast<const platform::imaging::Filter *>(&filter)),
        [&](const platform::foundation::Notification &) { ++updates; });
    filter.setFrameDescription(frame);
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(plainPicture(QRectF(0, 0, 40, 30))));
    filter.setValue(QStringLiteral("inputWidth"), 0.1);
    filter.setValue(QStringLiteral("canvasProportion"), 40.0);
    const Image frameImage = filter.cachedFrame();
    const Image mask = filter.cachedMask();

    // Each change restarts the wait. When the count is checked after the loop, the first change is
    // 1.5 old and the last 0.5, and still nothing has been posted.
    for (int change = 0; change < 3; ++change) {
        frame->sendChangeNotification(VXFrameDescription::VXFrameChangeShades);
        advance(0.5);
    }
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(filter.cachedMask().node(), mask.node());   // shades keep the mask
    // The cached frame is renewed at once. The delay holds back the notification alone, so a
    // caller that reads the image early already gets the new shades.
    EXPECT_NE(filter.cachedFrame().node(), frameImage.node());
    // This brings the last change to an age of 1.1, past the delay, and the three changes together
    // yield a single update. The longer advance afterwards shows that no further one is queued.
    advance(0.6);
    EXPECT_EQ(updates, 1);
    advance(5);
    EXPECT_EQ(updates, 1);

    // A negative delay posts each update straight away, so the two changes below raise the count
    // from 1 to 3 without advancing the clock.
    filter.setUpdateDelay(-1);
    frame->setTextureColor(platform::foundation::Color::deviceRGB(0, 0, 1, 1));
    frame->setExternalMaskName(QStringLiteral("FRM-E#001#Rounded-Corners"));
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(filter.value(QStringLiteral("inputColor")).value<QColor>().rgba(), QColor(Qt::blue).rgba());
    EXPECT_NE(filter.cachedMask().node(), mask.node());
    // The observer refers to the local counter and the default centre outlives this test, so it
    // has to be taken off before returning.
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(TexturedFrameFilter, ARenameOfItsMaterialIsStoredAsTheFrameName)
{
    VXTexturedFrameFilter filter;
    filter.setValue(QStringLiteral("inputFrameName"), QStringLiteral("Wood - Light Knots"));
    ASSERT_EQ(filter.frameDescription(), VXFrameCatalog::sharedFrameCatalog().frameWithName(QStringLiteral("FRM-F#010#Wood-Light")));
    // Only the address is used, as a sender the filter has no link with. The filter picks out its
    // material by the ID in the notification, which is why the first post, for another material,
    // changes nothing.
    int sender = 0;
    NotificationCenter::defaultCenter().post(QStringLiteral("VXFrameNameChanged"), &sender,
                                             {{"Name", "Other"}, {"ID", "FRM-F#001#Paper-Cream"}});
    EXPECT_EQ(filter.value(QStringLiteral("inputFrameName")).toString(), QStringLiteral("Wood - Light Knots"));
    NotificationCenter::defaultCenter().post(QStringLiteral("VXFrameNameChanged"), &sender,
                                             {{"Name", "Knotty Pine"}, {"ID", "FRM-F#010#Wood-Light"}});
    EXPECT_EQ(filter.value(QStringLiteral("inputFrameName")).toString(), QStringLiteral("Knotty Pine"));

    // A name nothing matches gives the plain frame.
    filter.setValue(QStringLiteral("inputFrameName"), QStringLiteral("Plain Frame"));
    EXPECT_EQ(filter.frameDescription(), VXFrameCatalog::plainFrame());
}

TEST_F(TexturedFrameFilter, EveryShippedMaterialFramesAPhoto)
{
    const Image picture = photo();
    ASSERT_FALSE(picture.isNull());
    const QRectF extent = picture.extent();
    const VXFrameCatalog &shipped = VXFrameCatalog::sharedFrameCatalog();
    int materials = 0;
    for (const QString &frameID : shipped.frameIDs()) {
        const auto frame = shipped.frameWithName(frameID);
        if (!frame)
            continue;   // a heading
        SCOPED_TRACE(frameID.toStdString());
        ++materials;
        VXTexturedFrameFilter filter;
        filter.setValue(QStringLiteral("inputFrameName"), frameID);
        // Setting the proportion to the photo's width makes the border 0.08 and the shadow 0.02
        // measured against the real picture.
        filter.setValue(QStringLiteral("canvasProportion"), extent.width());
        filter.setValue(QStringLiteral("inputWidth"), 0.08);
        filter.setValue(QStringLiteral("inputShadowWidth"), 0.02);
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture));
        const Image output = filter.outputImage();
        ASSERT_FALSE(output.isNull());
        const QRectF shown = output.extent();
        EXPECT_TRUE(shown.contains(extent));
        // The middle of the photo shows through; the border does not.
        const QImage rendered = filtertest::renderWorking(output, shown);
        const QImage original = filtertest::renderWorking(picture, extent);
        // Offsets of the photo within the larger output, in rendered pixels. With y up, bottom()
        // is the upper edge: a picture 100 by 80 framed to (-10, -10, 120, 100) gives dx = 10 and
        // dy = 90 - 80 = 10.
        const int dx = int(extent.x() - shown.x()), dy = int(shown.bottom() - extent.bottom());
        const QPoint middle(int(extent.width() / 2), int(extent.height() / 2));
        EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, middle.x() + dx, middle.y() + dy),
                                           filtertest::pixelOf(original, middle.x(), middle.y()), 0.02f));
        // Samples the frame 20 rows below the top edge at mid-width, where the result must be
        // opaque.
        EXPECT_NEAR(filtertest::pixelOf(rendered, int(shown.width() / 2), 20).w(), 1.0f, 1e-3f);
        filtertest::saveScreenshot(QStringLiteral("textured-frame-") + QString(frameID).replace(QLatin1Char('#'), QLatin1Char('-')),
                                   output, shown);
    }
    // Guards against a catalogue that yields few or no materials, since the loop would then pass
    // without checking much.
    EXPECT_GE(materials, 7);
}

// A frame whose middle pieces repeat wraps them along every side; where they wrap, a mask whose
// band is set next to a clear middle must leave the picture as it is. Column and row means across
// a plain picture, each against its neighbours, show any seam line.
TEST_F(TexturedFrameFilter, RepeatedMiddlePiecesLeaveNoLinesAcrossThePicture)
{
    const QRectF extent(0, 0, 640, 480);
    const QImage plain = filtertest::renderWorking(plainPicture(extent), extent);
    // Taken from a rendered picture so that it is in the same working values as the pixels it is
    // compared with.
    const float grey = filtertest::pixelOf(plain, 0, 0).x();
    for (const char *frameID : {"FRM-F#030#Leather-Scalloped", "FRM-F#002#Paper-Deckle"}) {
        SCOPED_TRACE(frameID);
        // An unknown name falls back to the plain frame, which would pass without testing any
        // repeated piece, so the material has to exist first.
        ASSERT_TRUE(VXFrameCatalog::sharedFrameCatalog().frameWithName(QString::fromLatin1(frameID)));
        VXTexturedFrameFilter filter;
        filter.setValue(QStringLiteral("inputFrameName"), QString::fromLatin1(frameID));
        filter.setValue(QStringLiteral("canvasProportion"), extent.width());
        filter.setValue(QStringLiteral("inputWidth"), 0.08);
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(plainPicture(extent)));
        // Inside the picture, clear of the border the material may draw over it.
        const QRectF inside = extent.adjusted(60, 60, -60, -60);
        // The border is 0.08 * 640 = 51.2 pixels wide, so starting 60 pixels in leaves 520 by 360
        // pixels that should be pure picture.
        const QImage rendered = filtertest::renderWorking(filter.outputImage(), inside);
        const int width = rendered.width(), height = rendered.height();
        std::vector<double> columns(width, 0.0), rows(height, 0.0);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const double red = filtertest::pixelOf(rendered, column, row).x();
                // Dividing while adding makes each entry a mean. A seam that runs the full length
                // of a column moves that mean by its whole strength, where a single stray pixel
                // hardly counts.
                columns[column] += red / height;
                rows[row] += red / width;
            }
        }
        for (const auto &[profile, name] : {std::pair{&columns, "column"}, std::pair{&rows, "row"}}) {
            for (std::size_t index = 0; index < profile->size(); ++index) {
                // The first and last entries have one neighbour, which is counted twice in place
                // of reading outside the vector.
                const double neighbours = (profile->at(index == 0 ? 1 : index - 1)
                                           + profile->at(index + 1 == profile->size() ? index - 1 : index + 1)) / 2;
                // The comparison with the neighbours finds a thin line, and the one with the plain
                // grey finds a wide band, whose inner entries all agree with each other.
                EXPECT_NEAR(profile->at(index), neighbours, 1e-3) << name << " " << index;
                EXPECT_NEAR(profile->at(index), grey, 2e-3) << name << " " << index;
            }
        }
    }
}
