/*
 * Checks the ring, the frame and the inner shadow that VXShapedBorderFilter makes along an image's
 * shape, first as numbers and then as pixels. The synthetic cases share a small white disc whose
 * coverage follows from the distance to its centre, so rendered pixels can be compared with a
 * formula. Settings go in through setValue, the cached images and the output are read back, and
 * the filtertest helpers render them to bitmaps. The last two cases use a bundled object picture
 * and settings that pass through the effects catalogue.
 */
#include "library/effects/LibraryFilters.h"
#include "library/effects/VXEffectsCatalog.h"
#include "library/frames/VXShapedBorderFilter.h"

#include "FilterRendering.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/ImageFile.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::foundation::NotificationCenter;
using platform::imaging::Image;
using Pass = VXShapedBorderFilter::DilationPass;

namespace {

class ShapedBorder : public ::testing::Test {
protected:
    // GoogleTest calls this once, ahead of the suite's first case, so a case picked out to run
    // alone still finds the filters registered.
    static void SetUpTestSuite() { registerLibraryFilters(); }
};

// An even side puts the disc's centre at (20, 20), on a corner shared by four pixels, so the
// nearest pixel centres are 0.71 away from it.
constexpr int side = 40;
// Leaves 14 pixels between the disc and the nearest side, so a ring grown by 9 pixels still ends
// inside the square.
constexpr double discRadius = 6;

// White coverage of a disc in the middle of the square, antialiased over one pixel.
float discCoverage(int column, int row)
{
    // Distances are measured from pixel centres, hence the 0.5. Column 25 in row 20 lies 5.52 from
    // the middle and gets 0.98; column 26 lies 6.52 away and gets 0.
    const double dx = column + 0.5 - side / 2.0, dy = row + 0.5 - side / 2.0;
    return float(std::clamp(discRadius + 0.5 - std::hypot(dx, dy), 0.0, 1.0));
}

Image disc()
{
    // All four components are scaled by the coverage, which makes the soft edge premultiplied
    // white.
    return filtertest::workingImage(side, side, [](int column, int row) { return QVector4D(1, 1, 1, 1) * discCoverage(column, row); });
}

// The border in pixels is the width times the proportion, rounded: 0.1 of 100 gives 10.
void setBorder(VXShapedBorderFilter &filter, const Image &image, double width, double proportion)
{
    // The proportion goes in first because setting it drops no cache; the width and a new image,
    // set after it, do.
    filter.setValue(QStringLiteral("canvasProportion"), proportion);
    filter.setValue(QStringLiteral("inputWidth"), width);
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(image));
}

}  // namespace

TEST_F(ShapedBorder, DilationRadiiHalveUntilOnePixel)
{
    const auto ring4 = QStringLiteral("pixelRing4"), ring16 = QStringLiteral("pixelRing16"), ring32 = QStringLiteral("pixelRing32");
    // The first radius is half the growth and each further one half of the last, ending with the
    // first that is not above 1. A border of 10 grows by 9: 4.5, 2.25, 1.125, 0.5625. The second
    // number is the radius rounded up, and larger radii take rings with more samples. A growth of
    // 1 or less needs no pass.
    const struct {
        int borderPixels;
        QList<Pass> passes;
    } rows[] = {
        {1, {}},
        {2, {}},
        {3, {{1, 1, ring4}}},
        {10, {{4.5, 5, ring16}, {2.25, 3, ring16}, {1.125, 2, ring4}, {0.5625, 1, ring4}}},
        {70,
         {{34.5, 35, ring32}, {17.25, 18, ring32}, {8.625, 9, ring16}, {4.3125, 5, ring16}, {2.15625, 3, ring16},
          {1.078125, 2, ring4}, {0.5390625, 1, ring4}}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(VXShapedBorderFilter::dilationPasses(row.borderPixels - 1), row.passes) << row.borderPixels;
}

TEST_F(ShapedBorder, TheRingGrowsTheExtentByItsWidth)
{
    // The products round to the nearest pixel: 2.4 becomes 2 and 2.5 becomes 3, while 0.2 of 350
    // gives 70.
    const struct {
        double width;
        double proportion;
        int borderPixels;
    } rows[] = {{0.01, 100, 1}, {0.024, 100, 2}, {0.025, 100, 3}, {0.1, 100, 10}, {0.2, 350, 70}};
    for (const auto &row : rows) {
        VXShapedBorderFilter filter;
        setBorder(filter, disc(), row.width, row.proportion);
        EXPECT_EQ(filter.borderPixels(), row.borderPixels) << row.width;
        // One pixel of the border does not count towards the growth, so a border of 1 leaves the
        // extent as it was. The max keeps a border of 0 from shrinking the expectation.
        const int grow = std::max(row.borderPixels - 1, 0);
        EXPECT_EQ(filter.cachedMask().extent(), QRectF(-grow, -grow, side + 2 * grow, side + 2 * grow)) << row.width;
    }
    // The outer mask needs its source widened by the given radius on each side. The inner one
    // needs a single pixel more for index 0 and exactly the asked region for index 1.
    EXPECT_EQ(VXShapedBorderFilter::outerMaskRegionOf(0, QRectF(0, 0, 10, 10), 3), QRectF(-3, -3, 16, 16));
    EXPECT_EQ(VXShapedBorderFilter::innerMaskRegionOf(0, QRectF(0, 0, 10, 10)), QRectF(-1, -1, 12, 12));
    EXPECT_EQ(VXShapedBorderFilter::innerMaskRegionOf(1, QRectF(0, 0, 10, 10)), QRectF(0, 0, 10, 10));
}

TEST_F(ShapedBorder, StoredWidthsAreHeldToTheirRanges)
{
    // The width is held between 0.0001 and 0.2, the shadow width between 0 and 1. A value that is
    // not finite goes to the lower end, so infinity is stored as 0 and not as 1.
    const struct {
        const char *key;
        QVariant given;
        double stored;
    } rows[] = {
        {"inputWidth", 0.05, 0.05}, {"inputWidth", 0.0, 0.0001}, {"inputWidth", 1e9, 0.2}, {"inputWidth", qQNaN(), 0.0001},
        {"inputShadowWidth", 0.3, 0.3}, {"inputShadowWidth", 50.0, 1}, {"inputShadowWidth", -1.0, 0}, {"inputShadowWidth", qInf(), 0},
    };
    for (const auto &row : rows) {
        VXShapedBorderFilter filter;
        filter.setValue(QString::fromLatin1(row.key), row.given);
        EXPECT_DOUBLE_EQ(filter.value(QString::fromLatin1(row.key)).toDouble(), row.stored) << row.key << " " << row.given.toDouble();
    }
}

TEST_F(ShapedBorder, SettersDropOnlyTheCachesTheyOutdate)
{
    // Kept in a variable so that the first row can hand back the very image the filter already
    // holds.
    const Image image = disc();
    // Images are told apart by identity: a second disc() with equal pixels drops everything.
    // Setting inputWidth to the 0.1 it already has drops everything too. Texture settings and the
    // colour outdate only the frame, the shadow width only the shadow. The notification comes only
    // with a real texture name, not with an empty variant.
    const struct {
        const char *key;
        QVariant value;
        bool keepsRing, keepsFrame, keepsShadow;
        int notifications;
    } rows[] = {
        {"inputImage", QVariant::fromValue(image), true, true, true, 0},
        {"inputImage", QVariant::fromValue(disc()), false, false, false, 0},
        {"inputWidth", 0.1, false, false, false, 0},
        {"inputTextureScale", 1.5, true, false, true, 0},
        {"inputShadowWidth", 0.2, true, true, false, 0},
        {"inputTextureName", QVariant(), true, false, true, 0},
        {"inputTextureName", QStringLiteral("QVX-T#020#Marble"), true, false, true, 1},
        {"inputColor", QColor(Qt::red), true, false, true, 0},
        {"canvasProportion", 50.0, true, true, true, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key);
        VXShapedBorderFilter filter;
        setBorder(filter, image, 0.1, 100);
        filter.setValue(QStringLiteral("inputShadowWidth"), 0.1);
        // The caches are asked for before the setter runs, so that there is something to keep or
        // drop.
        const Image ring = filter.cachedMask(), frame = filter.cachedFrame(), shadow = filter.cachedShadow();
        ASSERT_FALSE(ring.isNull() || frame.isNull() || shadow.isNull());
        int notifications = 0;
        // The observed object is matched by address, so the pointer is converted to the Filter
        // base before it becomes void; the address of a base can differ from that of the derived
        // object.
        const auto token = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("vxfilterSettings"), static_cast<const void *>(static_cast<const platform::imaging::Filter *>(&filter)),
            [&](const platform::foundation::Notification &) { ++notifications; });
        filter.setValue(QString::fromLatin1(row.key), row.value);
        // Removed before the caches are read again, so the count covers the setter alone and no
        // observer outlives the counter it refers to.
        NotificationCenter::defaultCenter().removeObserver(token);
        EXPECT_EQ(filter.cachedMask().node() == ring.node(), row.keepsRing);
        EXPECT_EQ(filter.cachedFrame().node() == frame.node(), row.keepsFrame);
        EXPECT_EQ(filter.cachedShadow().node() == shadow.node(), row.keepsShadow);
        EXPECT_EQ(notifications, row.notifications);
    }
}

TEST_F(ShapedBorder, TheRingIsTheDiscDilatedByTheRingWidthLessTheDisc)
{
    // Border 10 pixels: the ring's half-coverage edge lies within a pixel of 9 pixels beyond the
    // disc's edge; the halving radii soften that edge over about two pixels. The disc is cut out.
    VXShapedBorderFilter filter;
    setBorder(filter, disc(), 0.1, 100);
    const QImage rendered = filtertest::renderWorking(filter.cachedMask(), QRectF(0, 0, side, side));
    // 6 + 9 = 15. The radii for a growth of 9 add up to 8.4375, which is why the checks leave the
    // band from 14 to 16 open.
    const double outer = discRadius + 9;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            SCOPED_TRACE(testing::Message() << column << ", " << row);
            const double distance = std::hypot(column + 0.5 - side / 2.0, row + 0.5 - side / 2.0);
            const float alpha = filtertest::pixelOf(rendered, column, row).w();
            const float cut = 1.0f - discCoverage(column, row);
            // Up to 12 pixels out the ring is solid except for the disc's cut, so alpha is 0 in
            // the middle and 1 beyond the disc's soft edge.
            if (distance <= outer - 3) {
                EXPECT_NEAR(alpha, cut, 0.01f);
            } else if (distance <= outer - 1) {
                EXPECT_GE(alpha, 0.5f);
            } else if (distance >= outer + 2) {
                EXPECT_LE(alpha, 0.01f);
            } else if (distance >= outer + 1) {
                EXPECT_LE(alpha, 0.5f);
            }
        }
}

TEST_F(ShapedBorder, TheTexturedRingIsDrawnOverThePictureAndTheShadowDarkensItsEdge)
{
    const Image image = disc();
    VXShapedBorderFilter filter;
    setBorder(filter, image, 0.05, 100);
    filter.setValue(QStringLiteral("inputTextureName"), QStringLiteral("Plain Color"));
    filter.setValue(QStringLiteral("inputColor"), QColor(Qt::red));
    const Image output = filter.outputImage();
    // 0.05 of 100 is a border of 5, which grows the extent by 4 on each side.
    ASSERT_EQ(output.extent(), QRectF(-4, -4, side + 8, side + 8));
    const QImage rendered = filtertest::renderWorking(output, QRectF(0, 0, side, side));
    // Without a shadow the picture is unchanged; the ring beside it is the colour, opaque.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, side / 2, side / 2), QVector4D(1, 1, 1, 1)));
    // Row 12 lies 7.5 pixels from the centre: past the disc's last soft pixel at 6.5 and inside
    // the ring's edge near 10.
    const QVector4D border = filtertest::pixelOf(rendered, side / 2, side / 2 - int(discRadius) - 2);
    EXPECT_NEAR(border.w(), 1.0f, 2e-3f);
    EXPECT_GT(border.x(), 0.5f);
    EXPECT_LT(border.y(), 0.05f);
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 1, 1), QVector4D(0, 0, 0, 0)));

    // The inner shadow: the picture times (shadow.rgb + 1 - shadow.a), computed here from the shadow.
    filter.setValue(QStringLiteral("inputShadowWidth"), 0.1);
    const Image shadow = filter.cachedShadow();
    ASSERT_FALSE(shadow.isNull());
    const QImage shadowed = filtertest::renderWorking(filter.outputImage(), QRectF(0, 0, side, side));
    const QImage shade = filtertest::renderWorking(shadow, QRectF(0, 0, side, side));
    const QImage picture = filtertest::renderWorking(image, QRectF(0, 0, side, side));
    // These three columns lie at most 4.53 from the centre, where the disc is fully opaque and the
    // ring is cut away, so the picture and the shadow alone decide the colour.
    for (const int column : {side / 2, side / 2 + 2, side / 2 + 4}) {
        const QVector4D s = filtertest::pixelOf(shade, column, side / 2);
        const QVector4D p = filtertest::pixelOf(picture, column, side / 2);
        // Only the colour is multiplied; alpha stays the picture's own. Where the shadow is
        // transparent the factor is 1.
        const QVector4D expected(p.toVector3D() * (s.toVector3D() + QVector3D(1, 1, 1) * (1 - s.w())), p.w());
        EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(shadowed, column, side / 2), expected, 3e-3f)) << column;
    }
    EXPECT_LT(filtertest::pixelOf(shadowed, side / 2 + 5, side / 2).x(), filtertest::pixelOf(shadowed, side / 2, side / 2).x());
}

TEST_F(ShapedBorder, AnObjectGetsATexturedBorderAlongItsShape)
{
    const auto path = platform::foundation::Bundle::main().pathForResource(QStringLiteral("QVX-O#141#Tech - Logo Watermark"),
                                                                          QStringLiteral("png"), QStringLiteral("Objects"));
    ASSERT_TRUE(path);
    const Image object = Image::fromBitmap(platform::imaging::ImageFile::decode(*path));
    ASSERT_FALSE(object.isNull());
    const QRectF extent = object.extent();
    VXShapedBorderFilter filter;
    ASSERT_FALSE(filter.attributes().value(QStringLiteral("inputTextureName")).toMap().value(QStringLiteral("choices")).toStringList().isEmpty());
    filter.setValue(QStringLiteral("inputTextureName"), QStringLiteral("QVX-T#010#Wood-Light-Knots"));
    filter.setValue(QStringLiteral("inputShadowWidth"), 0.02);
    // With the object's own width as the proportion, the border is 3% of that width whatever the
    // picture's size.
    setBorder(filter, object, 0.03, extent.width());
    const Image output = filter.outputImage();
    ASSERT_FALSE(output.isNull());
    EXPECT_TRUE(output.extent().contains(extent));
    // The ring lies where the object is transparent, around it, as opaque as the object (a
    // watermark, about 0.85) is.
    const QRectF shown = output.extent();
    // Both renders cover the same rectangle, so equal indices mean the same place in the ring and
    // in the object.
    const QImage ring = filtertest::renderWorking(filter.cachedMask(), shown);
    const QImage original = filtertest::renderWorking(object, shown);
    int ringPixels = 0;
    // Every second row and column is sampled, so the count stands for about four times as many
    // pixels.
    for (int row = 0; row < ring.height(); row += 2)
        for (int column = 0; column < ring.width(); column += 2)
            if (filtertest::pixelOf(ring, column, row).w() > 0.5f && filtertest::pixelOf(original, column, row).w() < 0.1f)
                ++ringPixels;
    EXPECT_GT(ringPixels, 200);
    filtertest::saveScreenshot(QStringLiteral("shaped-border"), output, output.extent());
}

TEST_F(ShapedBorder, StoredSettingsReachTheFilterThroughItsEffect)
{
    // The excessive width must be held on this route just as in a direct setValue. The texture
    // name is left out of the settings, so the filter has to supply its default.
    const auto effect = VXEffectsCatalog::effectForSettings({{QStringLiteral("name"), QStringLiteral("VXShapedBorder")},
                                                              {QStringLiteral("inputWidth"), 1e9},
                                                              {QStringLiteral("inputShadowWidth"), 0.05}},
                                                             VXEffectsCatalog::sharedEffectsCatalog());
    ASSERT_TRUE(effect);
    const auto filter = std::dynamic_pointer_cast<VXShapedBorderFilter>(effect->filter());
    ASSERT_TRUE(filter);
    EXPECT_DOUBLE_EQ(filter->value(QStringLiteral("inputWidth")).toDouble(), 0.2);
    EXPECT_DOUBLE_EQ(filter->value(QStringLiteral("inputShadowWidth")).toDouble(), 0.05);
    EXPECT_EQ(filter->value(QStringLiteral("inputTextureName")).toString(), QStringLiteral("QVX-T#010#Wood-Light-Knots"));
}
