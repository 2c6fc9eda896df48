/*
 * Checks where an affine transform filter puts an image, first by the output rectangle and then
 * pixel by pixel. Tests start from a filter with defaults, set inputs by name and read the output
 * image or the filter's derived values. The checkerboard function both paints the input and
 * predicts the output, by following the inverse transform back to a source pixel. Image
 * coordinates have y pointing up while rendered rows count from the top, so the pixel test
 * converts in both directions. The last test draws the same pictures by the device and by the
 * processor and compares the two.
 */
#include "library/filters/VXAffineTransformFilter.h"

#include "FilterRendering.h"

#include "platform/foundation/LogCapture.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/PixelChecks.h"
#include "platform/imaging/Renderer.h"

#include <gtest/gtest.h>

#include <QVector2D>

using platform::foundation::LogCapture;
using platform::imaging::Image;

using filtertest::sameRect;

namespace {

// Squares of 4 pixels, alternately white and black, with a red column on the left so that
// mirror images differ.
QVector4D boardPixel(int column, int row)
{
    if (column == 0)
        return QVector4D(1, 0, 0, 1);
    // Integer division groups the pixels by four: column 5, row 2 gives 1 + 0, odd and black,
    // while column 5, row 5 gives 1 + 1, even and white.
    return ((column / 4 + row / 4) % 2) ? QVector4D(0, 0, 0, 1) : QVector4D(1, 1, 1, 1);
}

Image board(int width, int height)
{
    return filtertest::workingImage(width, height, boardPixel);
}

// Leaves the filter without an image; each test supplies its own where it needs one.
std::shared_ptr<VXAffineTransformFilter> madeFilter()
{
    auto filter = std::make_shared<VXAffineTransformFilter>();
    filter->setDefaults();
    return filter;
}

}  // namespace

// Each case names one rule for the output rectangle of a 200 x 100 board at the origin.
TEST(VXAffineTransformFilter, OutputRectangleFollowsCropPreCropKeepAndTransform)
{
    struct Case {
        const char *what;
        QTransform transform;   // identity when composed is set
        bool composed;
        double angle;
        QVector2D scale;
        // An invalid variant means the input is unset. The crop is different: false stands for no
        // crop and a rectangle for a crop.
        QVariant keep;
        QVariant preCrop;
        QVariant crop;
        QRectF expected;
    };
    // Turned, scaled and shifted at once, so that any influence of the transform on a cropped
    // rectangle would show.
    const QTransform anyTransform = QTransform().rotate(17).scale(2, 0.5).translate(13, -4);
    // The composed cases work about the board's centre (100, 50). A quarter turn swaps the sides
    // to 100 x 200 around that point, giving x from 50 and y from -50. Doubling the width sends x
    // = 0 to -100 and x = 200 to 300. Without keeping the extent, the result is moved to the
    // origin.
    const Case cases[] = {
        {"crop wins, moved to the origin", anyTransform, false, 0, {1, 1}, false, QVariant(), QRectF(0, 0, 400, 300), {0, 0, 400, 300}},
        {"crop kept where it is", anyTransform, false, 0, {1, 1}, true, QVariant(), QRectF(50, 60, 100, 80), {50, 60, 100, 80}},
        {"translation undone by the move", QTransform::fromTranslate(30, 40), false, 0, {1, 1}, false, QVariant(), false, {0, 0, 200, 100}},
        {"translation kept", QTransform::fromTranslate(30, 40), false, 0, {1, 1}, true, QVariant(), false, {30, 40, 200, 100}},
        {"composed quarter turn about the centre", {}, true, 90, {1, 1}, true, QVariant(), false, {50, -50, 100, 200}},
        {"composed quarter turn at the origin", {}, true, 90, {1, 1}, false, QVariant(), false, {0, 0, 100, 200}},
        {"composed scale about the centre", {}, true, 0, {2, 1}, true, QVariant(), false, {-100, 0, 400, 100}},
        {"pre-crop replaces the extent", QTransform::fromTranslate(5, 5), false, 0, {1, 1}, true, QRectF(10, 10, 20, 30), false, {15, 15, 20, 30}},
        {"pre-crop ignored under a crop", QTransform::fromTranslate(5, 5), false, 0, {1, 1}, true, QRectF(10, 10, 20, 30),
         QRectF(0, 0, 7, 9), {0, 0, 7, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto filter = madeFilter();
        filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(board(200, 100)));
        // Angle and scale are composed about the image's centre by the filter, while an explicit
        // transform is applied as given, about the origin.
        if (c.composed) {
            filter->setValue(QStringLiteral("inputAngle"), c.angle);
            filter->setValue(QStringLiteral("inputScale"), c.scale);
        } else {
            filter->setValue(QStringLiteral("inputTransform"), c.transform);
        }
        filter->setValue(QStringLiteral("inputKeepExtent"), c.keep);
        filter->setValue(QStringLiteral("inputPreCropRect"), c.preCrop);
        filter->setValue(QStringLiteral("inputCropRect"), c.crop);
        const Image output = filter->outputImage();
        ASSERT_FALSE(output.isNull());
        EXPECT_TRUE(sameRect(output.extent(), c.expected))
            << output.extent().x() << " " << output.extent().y() << " " << output.extent().width() << " " << output.extent().height();
    }
}

// The inputs without a default stay invalid rather than taking a value, and with no image the
// output is null and the centre is the origin.
TEST(VXAffineTransformFilter, DefaultsLeaveTheCropUnsetAndTheSpecialInputsAlone)
{
    auto filter = madeFilter();
    EXPECT_EQ(filter->value(QStringLiteral("inputCropRect")), QVariant(false));
    EXPECT_FALSE(filter->value(QStringLiteral("inputKeepExtent")).isValid());
    EXPECT_FALSE(filter->value(QStringLiteral("inputPreCropRect")).isValid());
    EXPECT_EQ(filter->inputScale(), QVector2D(1, 1));
    EXPECT_TRUE(filter->outputImage().isNull());
    EXPECT_EQ(filter->inputImageCenter(), QPointF(0, 0));
}

TEST(VXAffineTransformFilter, EndlessInputWarnsAndTurnsAboutTheOrigin)
{
    auto filter = madeFilter();
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(Image::fromColour(Qt::red)));
    filter->setValue(QStringLiteral("inputAngle"), 90.0);
    // The capture has to exist before the centre is asked for, as that request writes the warning.
    LogCapture log;
    EXPECT_EQ(filter->inputImageCenter(), QPointF(0, 0));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: inputImage extent is infinite when center Point is requested ")));
    // A quarter turn about the origin sends (1, 0) to (0, 1); a turn about any other centre would
    // add an offset. The tolerance leaves room for rounding in the sine and cosine.
    const QPointF turned = filter->inputTransform().map(QPointF(1, 0));
    EXPECT_NEAR(turned.x(), 0, 1e-9);
    EXPECT_NEAR(turned.y(), 1, 1e-9);
}

TEST(VXAffineTransformFilter, FractionalOriginIsTruncatedOnlyInTheExtentArray)
{
    // Truncation goes towards zero, so -10.7 becomes -10 and not -11; the sizes keep their
    // fractions.
    EXPECT_EQ(VXFilter::arrayForRect(QRectF(10.7, -10.7, 5.5, 6.25)), (QVariantList{qint64(10), qint64(-10), 5.5f, 6.25f}));
    auto filter = madeFilter();
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(board(20, 20)));
    filter->setValue(QStringLiteral("inputKeepExtent"), true);
    filter->setValue(QStringLiteral("inputCropRect"), QRectF(10.7, -10.7, 5, 5));
    // The result is the overlap of the crop and its truncated copy. Across, 10.7 to 15.7 meets 10
    // to 15, leaving 4.3 from 10.7; upwards, -10.7 to -5.7 meets -10 to -5, leaving 4.3 from -10.
    EXPECT_TRUE(sameRect(filter->outputImage().extent(), QRectF(10.7, -10, 4.3, 4.3)));
}

TEST(VXAffineTransformFilter, RegionOfInterestIsTheInverseBounds)
{
    auto filter = madeFilter();
    // The left factor applies first, so x becomes 2x + 10 and y becomes 4y. Going back, 10 to 30
    // across gives 0 to 10, and 0 to 40 upwards gives 0 to 10.
    filter->setValue(QStringLiteral("inputTransform"), QTransform::fromScale(2, 4) * QTransform::fromTranslate(10, 0));
    EXPECT_TRUE(sameRect(filter->regionOf(QRectF(10, 0, 20, 40)), QRectF(0, 0, 10, 10)));
    EXPECT_EQ(VXAffineTransformFilter::arrayFromTransform(QTransform(1, 2, 3, 4, 5, 6)), (QVariantList{1.f, 2.f, 3.f, 4.f, 5.f, 6.f}));
}

// Quarter turns, flips and whole-pixel shifts map pixel centres onto pixel centres, so every
// output pixel is exactly one board pixel: the one the inverse transform points at.
TEST(VXAffineTransformFilter, CheckerboardPixelsLandWhereTheTransformSends)
{
    const int width = 24, height = 16;
    struct Case {
        const char *what;
        QTransform transform;
    };
    // The mirror needs its shift by the width to bring the picture back to 0..24; the red column
    // then ends up on the right.
    const Case cases[] = {
        {"shift", QTransform::fromTranslate(3, -5)},
        {"quarter turn", QTransform().rotate(90)},
        {"half turn and shift", QTransform().rotate(180) * QTransform::fromTranslate(2, 1)},
        {"mirror", QTransform::fromScale(-1, 1) * QTransform::fromTranslate(width, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto filter = madeFilter();
        filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(board(width, height)));
        filter->setValue(QStringLiteral("inputTransform"), c.transform);
        // The extent must stay where the transform puts it, or the inverse used below would point
        // at the wrong source pixels.
        filter->setValue(QStringLiteral("inputKeepExtent"), true);
        const Image output = filter->outputImage();
        const QRectF rect = output.extent();
        const QImage rendered = filtertest::renderWorking(output, rect);
        ASSERT_FALSE(rendered.isNull());
        filtertest::saveScreenshot(QStringLiteral("affine-%1").arg(QString::fromLatin1(c.what).replace(u' ', u'-')), output, rect);
        const QTransform inverse = c.transform.inverted();
        // Mismatches are counted and checked once, so a wrong placement gives one failure and not
        // up to 384.
        int wrong = 0;
        for (int row = 0; row < rendered.height(); ++row) {
            for (int column = 0; column < rendered.width(); ++column) {
                // Row 0 is the top, hence the subtraction from the upper edge. For the shift, the
                // rectangle starts at (3, -5), so the first pixel's centre is (3.5, 10.5); the
                // inverse gives (0.5, 15.5), which is column 0 and row 16 - 1 - 15 = 0.
                const QPointF centre(rect.x() + column + 0.5, rect.y() + rect.height() - row - 0.5);
                const QPointF source = inverse.map(centre);
                const int sourceColumn = int(std::floor(source.x())), sourceRow = height - 1 - int(std::floor(source.y()));
                if (!filtertest::nearVector(filtertest::pixelOf(rendered, column, row), boardPixel(sourceColumn, sourceRow)))
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Where the processor path is in use, the placed picture is drawn on the processor with no device
// pass, as the kernel draws it: scaled down into a whole rectangle, turned into one with
// fractional edges kept where it is, moved by a fraction.
TEST(VXAffineTransformFilter, TheProcessorPlacesAPictureAsTheKernelDoes)
{
    // The comparison needs a working device, because the first run of each case draws there.
    ASSERT_TRUE(imagingtest::deviceReady());
    const Image picture = Image::fromBitmap(imagingtest::checkerboard(300, 200, 7));
    const struct {
        const char *what;
        QTransform transform;
        bool keep;
        QRectF crop;
    } cases[] = {
        {"scaled down, cut to a whole rectangle", QTransform::fromScale(0.6, 0.6), false, QRectF(10, 10, 150, 100)},
        {"turned, kept where it is, fractional edges", QTransform().rotate(7), true, QRectF(20.3, 15.6, 200.5, 120.25)},
        {"moved by a fraction", QTransform::fromTranslate(12.25, 7.5), false, QRectF(0, 0, 250, 180)},
    };
    for (const auto &test : cases) {
        QImage drawn[2];
        int passes[2] = {};
        // Index 0 is the device run and index 1 the processor run, in the pictures and in the pass
        // counts.
        for (int processor = 0; processor < 2; ++processor) {
            // A named local, so the chosen path holds until the render at the end of this round is
            // done.
            const imagingtest::PathChosen path(processor);
            const auto filter = madeFilter();
            filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture));
            filter->setValue(QStringLiteral("inputTransform"), QVariant::fromValue(test.transform));
            filter->setValue(QStringLiteral("inputKeepExtent"), test.keep);
            filter->setValue(QStringLiteral("inputCropRect"), test.crop);
            const Image placed = filter->outputImage();
            // Fractional edges grow outwards to whole pixels: in the turned case 20.3 to 220.5
            // becomes 20 to 221, a picture 201 pixels wide.
            const QRect pixels = placed.extent().toAlignedRect();
            platform::imaging::Renderer renderer;
            drawn[processor] = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
            // A failed render leaves a null image, which the assertion after both runs reports
            // before anything is compared.
            if (!renderer.renderInto(placed.node(), pixels, drawn[processor]))
                drawn[processor] = QImage();
            passes[processor] = renderer.passCount();
        }
        ASSERT_FALSE(drawn[0].isNull() || drawn[1].isNull()) << test.what;
        // As in the flat recipes' comparison: the device holds a read's place in an 8-bit texture
        // to 1/256 of a texel.
        EXPECT_LE(imagingtest::largestDifference(drawn[1], drawn[0]), 2) << test.what;
        // The allowance is one pixel in ten thousand, rounded down: 15000 pixels in the first case
        // allow 1.
        EXPECT_LE(imagingtest::pixelsApart(drawn[1], drawn[0], 1), qint64(drawn[0].width()) * drawn[0].height() / 10000)
            << test.what;
        // The pass counts show that the two runs really took different paths; otherwise equal
        // pictures would prove nothing.
        EXPECT_GT(passes[0], 0) << test.what;
        EXPECT_EQ(passes[1], 0) << test.what;
    }
}
