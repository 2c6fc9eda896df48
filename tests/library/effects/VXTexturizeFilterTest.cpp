/*
 * Checks VXTexturizeFilter against CPU models of its kernels and through its settings. A small
 * tile is repeated over a small shape: tileAt reads the tile at any position, the pattern, shifted
 * and section references choose where to read, and the shape's alpha then scales the result.
 * tintReference models the colour change separately. The remaining tests set textures, names and
 * colours by key and examine the output, the cached texture and the values stored. Pixels are
 * premultiplied, and references work with y up while rendered rows count from the top.
 */
#include "library/effects/LibraryFilters.h"
#include "library/frames/VXTexturizeFilter.h"

#include "FilterRendering.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"
#include "platform/imaging/QColorBridge.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>

using platform::imaging::Image;
using platform::imaging::Kernel;
using platform::imaging::Sampler;

namespace {

// The shape holds three tiles across but only two and a half up, so the fills are also tested
// where a tile is cut off.
constexpr int tileWidth = 4;
constexpr int tileHeight = 4;
constexpr int shapeWidth = 12;
constexpr int shapeHeight = 10;

// A tile whose every pixel differs; rows from the top as in the bitmap.
QVector4D tilePixel(int column, int row)
{
    // Scaling all four components by alpha gives a premultiplied pixel. The half-transparent
    // bottom row shows whether a kernel handles the texture's own alpha.
    const float alpha = row == 3 ? 0.5f : 1.0f;
    return QVector4D(0.1f + 0.2f * column, 0.05f + 0.25f * row, 0.5f, 1.0f) * alpha;
}

// The tile read in working coordinates (y up), repeated.
QVector4D tileAt(double x, double y)
{
    // The second fmod brings negative positions into range: x = -0.5 stays -0.5 after the first,
    // becomes 3.5 once the width is added, and reads column 3. Nothing is interpolated, which
    // suits reads at texel centres.
    const int column = int(std::floor(std::fmod(std::fmod(x, tileWidth) + tileWidth, tileWidth)));
    const int up = int(std::floor(std::fmod(std::fmod(y, tileHeight) + tileHeight, tileHeight)));
    return tilePixel(column, tileHeight - 1 - up);
}

// The shape: opaque but for a half-transparent left column and a clear corner.
float shapeAlpha(int column, int row)
{
    if (column == 0)
        return 0.5f;
    // Columns 10 and 11 of the two top rows are clear. Column 0 has been dealt with above and
    // stays half transparent over its full height.
    return column > 9 && row < 2 ? 0.0f : 1.0f;
}

QVector4D shapePixel(int column, int row)
{
    // The grey should never appear in a fill, because the kernels take only the alpha from the
    // shape. A result tinged with it means the shape's colour leaked in.
    return QVector4D(0.2f, 0.2f, 0.2f, 1.0f) * shapeAlpha(column, row);
}

// CPU references of the fills, at pixel centres in working coordinates.
QVector4D patternReference(double x, double y)
{
    return tileAt(x, y);
}

QVector4D shiftedReference(double x, double y)
{
    // Every second row of tiles moves by half a tile. At y = 5.5 the tile row is 1 and the shift 2
    // pixels; at y = 0.5 and y = 8.5 there is none.
    const double shift = std::fmod(std::floor(y / tileHeight), 2.0) * 0.5 * tileWidth;
    return tileAt(x + shift, y);
}

QVector4D sectionReference(double x, double y, int sections)
{
    // Distances to the top, bottom, left and right, in that order, since the index also picks the
    // band. The comparison below is strict, so on a diagonal the earlier side wins.
    const double distances[] = {shapeHeight - y, y, x, shapeWidth - x};
    int side = 0;
    for (int candidate = 1; candidate < 4; ++candidate) {
        if (distances[candidate] < distances[side])
            side = candidate;
    }
    // The tile is cut into equal horizontal bands, counted from its top, and the sides share them
    // in turn. With 4 sections each side has its own; with 2, top and left use the first, bottom
    // and right the second.
    const double bandHeight = double(tileHeight) / sections;
    const int band = side % sections;
    const double along = side < 2 ? x : y;
    const double across = std::fmod(distances[side], bandHeight);
    // Reads along the side and inwards from it. For x = 11.5, y = 5.5 and 2 sections the right
    // side is nearest at 0.5, its band is 1, and the tile is read at (5.5, 0.5), which is column 1
    // of the bottom row.
    return tileAt(along, tileHeight - (band + 1) * bandHeight + across);
}

// The sRGB curve from linear to encoded values; linear() below is its inverse. Both are for
// components from 0 to 1.
double encoded(double linear)
{
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

double linear(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The tint on the encoded colour: hue shifted, saturation and brightness scaled and held to 1.
QVector4D tintReference(const QVector4D &premultiplied, const QVector3D &shift, double alpha)
{
    // Colour has to be divided by alpha before it is encoded, as the curve is not linear. The
    // alpha must not be zero, which holds for the tile's 0.5 and 1.
    const double a = premultiplied.w();
    const QColor colour = QColor::fromRgbF(float(encoded(premultiplied.x() / a)), float(encoded(premultiplied.y() / a)),
                                           float(encoded(premultiplied.z() / a)));
    // Qt reports a hue of -1 for greys, which counts as 0 here. Adding 1 before fmod keeps
    // negative shifts in range: a hue of 0.1 shifted by -0.4 gives 0.7.
    double hue = colour.hsvHueF() < 0 ? 0 : colour.hsvHueF();
    hue = std::fmod(hue + shift.x() + 1.0, 1.0);
    const QColor tinted = QColor::fromHsvF(float(hue), float(std::min(colour.hsvSaturationF() * shift.y(), 1.0f)),
                                           float(std::min(colour.valueF() * shift.z(), 1.0f)));
    // The extra alpha multiplies the pixel's own, and the colour is premultiplied again by the
    // product.
    const double outAlpha = a * alpha;
    return QVector4D(float(linear(tinted.redF()) * outAlpha), float(linear(tinted.greenF()) * outAlpha),
                     float(linear(tinted.blueF()) * outAlpha), float(outAlpha));
}

QColor pureRed()
{
    return QColor::fromRgbF(1, 0, 0);
}

class TexturizeFilter : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, while the tile and the shape below are built
    // afresh for every test.
    static void SetUpTestSuite() { registerLibraryFilters(); }

    Image tile = filtertest::workingImage(tileWidth, tileHeight, tilePixel);
    Image shape = filtertest::workingImage(shapeWidth, shapeHeight, shapePixel);
};

}  // namespace

TEST_F(TexturizeFilter, FillKernelsMatchTheirReferences)
{
    VXTexturizeFilter filter;
    const QVector2D tileSize(tileWidth, tileHeight);
    const QVector4D extent(0, 0, shapeWidth, shapeHeight);
    // One row for each kernel and section count. The extra arguments follow the two samplers, so
    // their order has to match the kernel's parameters.
    struct {
        const char *kernel;
        QList<Kernel::Argument> extra;
        std::function<QVector4D(double, double)> reference;
    } const cases[] = {
        {"drawPattern", {tileSize}, patternReference},
        {"drawPatternShifted", {tileSize}, shiftedReference},
        {"drawTexture", {extent, tileSize, 1.0}, [](double x, double y) { return sectionReference(x, y, 1); }},
        {"drawTexture", {extent, tileSize, 2.0}, [](double x, double y) { return sectionReference(x, y, 2); }},
        {"drawTexture", {extent, tileSize, 4.0}, [](double x, double y) { return sectionReference(x, y, 4); }},
    };
    // The tiling repeats the tile without end, so a kernel can read beyond the tile's own 4 by 4
    // pixels.
    const auto tiler = platform::imaging::Filter::make(QStringLiteral("CIAffineTile"));
    ASSERT_TRUE(tiler);
    tiler->setValue(QStringLiteral("inputImage"), QVariant::fromValue(tile));
    const Image tiling = tiler->outputImage();
    for (const auto &row : cases) {
        SCOPED_TRACE(row.kernel);
        const auto kernel = filter.kernelWithName(QString::fromUtf8(row.kernel));
        ASSERT_TRUE(kernel);
        QList<Kernel::Argument> arguments{Sampler(shape), Sampler(tiling)};
        arguments += row.extra;
        Kernel::ApplyOptions options;
        // Sampler 1 is the tiling. One tile already holds every texel a fill can need, so that
        // rectangle is requested whatever the destination, while the shape is read pixel for
        // pixel.
        options.regionOfInterest = [](int sampler, const QRectF &destination) {
            return sampler == 1 ? QRectF(0, 0, tileWidth, tileHeight) : destination;
        };
        const QRectF area(0, 0, shapeWidth, shapeHeight);
        const QImage rendered = filtertest::renderWorking(kernel->apply(area, arguments, options), area);
        for (int pixelRow = 0; pixelRow < shapeHeight; ++pixelRow) {
            for (int column = 0; column < shapeWidth; ++column) {
                const double x = column + 0.5;
                const double y = shapeHeight - pixelRow - 0.5;
                // Row 0 is the top, so y is flipped for the reference, while shapeAlpha takes the
                // row as it is. The fill is cut by the shape's alpha in each case.
                const QVector4D expected = row.reference(x, y) * shapeAlpha(column, pixelRow);
                EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, pixelRow), expected, 4e-3f))
                    << column << ", " << pixelRow;
            }
        }
    }
}

TEST_F(TexturizeFilter, TintKernelShiftsHueAndScalesSaturationAndBrightness)
{
    // The first shift changes nothing and so checks the round trip through the encoding. The third
    // has a negative hue and enough brightness to reach the limit of 1, and the fourth does the
    // same for saturation.
    const QVector3D shifts[] = {{0, 1, 1}, {0.25f, 1, 1}, {-0.4f, 0.5f, 1.5f}, {0.1f, 3, 0.3f}};
    VXTexturizeFilter filter;
    const auto kernel = filter.kernelWithName(QStringLiteral("tintTexture"));
    ASSERT_TRUE(kernel);
    for (const QVector3D &shift : shifts) {
        for (const double alpha : {1.0, 0.6}) {
            SCOPED_TRACE(testing::Message() << shift.x() << " " << shift.y() << " " << shift.z() << " alpha " << alpha);
            const QRectF area(0, 0, tileWidth, tileHeight);
            const QImage rendered = filtertest::renderWorking(kernel->apply(area, {Sampler(tile), shift, alpha}), area);
            for (int row = 0; row < tileHeight; ++row) {
                for (int column = 0; column < tileWidth; ++column) {
                    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row),
                                                       tintReference(tilePixel(column, row), shift, alpha), 5e-3f))
                        << column << ", " << row;
                }
            }
        }
    }
}

TEST_F(TexturizeFilter, ATextureOfItsOwnColourFillsTheShapeUnblendedAsAMask)
{
    VXTexturizeFilter filter;
    filter.setValue(QStringLiteral("inputTexture"), QVariant::fromValue(tile));
    // The texture's own colour counts as pure red: red leaves it untinted.
    filter.setValue(QStringLiteral("inputColor"), pureRed());
    EXPECT_TRUE(filter.noTextureShift());
    filter.setValue(QStringLiteral("imageIsMask"), true);
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(shape));
    // One repeat across the tile's own width: texels land on pixels unscaled.
    filter.setValue(QStringLiteral("inputTextureScale"), double(tileWidth));
    // The picture serves as a mask here, so the output keeps its extent and alpha but shows the
    // texture in place of the grey.
    const Image output = filter.outputImage();
    ASSERT_EQ(output.extent(), shape.extent());
    const QImage rendered = filtertest::renderWorking(output, output.extent());
    for (int row = 0; row < shapeHeight; ++row) {
        for (int column = 0; column < shapeWidth; ++column) {
            const double x = column + 0.5, y = shapeHeight - row - 0.5;
            // A hue shift of 0 with factors of 1 is the neutral tint, so this is the tile's own
            // colour after the same encoding round trip the filter makes.
            const QVector4D expected = tintReference(tileAt(x, y), {0, 1, 1}, 1.0) * shapeAlpha(column, row);
            EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), expected, 5e-3f))
                << column << ", " << row;
        }
    }
    // Width, blend and input do not discard the tinted texture; the colour does.
    const Image tinted = filter.cachedTexture();
    filter.setValue(QStringLiteral("inputTextureWidth"), 3.0);
    // An unchanged node means the tinted texture was reused and not rendered again for a setting
    // that does not affect it.
    EXPECT_EQ(filter.cachedTexture().node(), tinted.node());
    filter.setValue(QStringLiteral("inputColor"), QColor(Qt::blue));
    EXPECT_NE(filter.cachedTexture().node(), tinted.node());
}

TEST_F(TexturizeFilter, WithoutATextureThePlainColourFillsAtAnyWidth)
{
    const QColor green = QColor::fromRgbF(0, 1, 0);
    // Includes a negative and a zero width. A plain fill has no detail to scale, so each of them
    // must give the same result.
    for (const double width : {-5.0, 0.0, 1.0, 37.5, 4000.0}) {
        SCOPED_TRACE(width);
        VXTexturizeFilter filter;
        filter.setValue(QStringLiteral("inputTextureName"), QStringLiteral("Plain Color"));
        filter.setValue(QStringLiteral("inputColor"), green);
        filter.setValue(QStringLiteral("imageIsMask"), true);
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(shape));
        filter.setValue(QStringLiteral("inputTextureWidth"), width);
        // The plain colour is kept as a 100 by 100 picture, whatever the shape's size or the width
        // asked for.
        EXPECT_EQ(filter.cachedTexture().extent(), QRectF(0, 0, 100, 100));
        const QImage rendered = filtertest::renderWorking(filter.outputImage(), shape.extent());
        // The points cover the half-transparent column, two opaque places and the clear corner.
        // Pure green has only zeros and ones, which are the same encoded or linear, so no
        // conversion is needed.
        for (const auto &[column, row] : {std::pair{0, 0}, std::pair{5, 5}, std::pair{11, 9}, std::pair{11, 0}})
            EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row),
                                               QVector4D(0, 1, 0, 1) * shapeAlpha(column, row)))
                << column << ", " << row;
    }
}

TEST_F(TexturizeFilter, TextureNamesResolveToCatalogueTexturesPrivatePicturesOrThePlainFill)
{
    const auto temporary = platform::foundation::PrivateTemporaryDirectory::path();
    ASSERT_TRUE(temporary);
    QImage custom(1024, 8, QImage::Format_RGB32);
    custom.fill(QColor(200, 100, 50));
    const QString customName = QStringLiteral("texturize-test-custom.png");
    ASSERT_TRUE(custom.save(QDir(*temporary).filePath(customName)));
    // A readable picture outside the private directory. The row that names it by its full path
    // therefore falls back to the plain colour because of where the file lies, not because it is
    // absent.
    QFile outside(QDir::temp().filePath(QStringLiteral("texturize-test-outside.png")));
    ASSERT_TRUE(custom.save(outside.fileName()));

    int notices = 0;
    // No sender is given, so settings notices from any filter are counted. The counter is
    // therefore reset in each row after the filter has been built.
    const auto observer = platform::foundation::NotificationCenter::defaultCenter().addObserver(
        VXFilter::settingsNotification, nullptr, [&notices](const platform::foundation::Notification &) { ++notices; });

    // Expected outcome for each name. A bare texture name is stored as the full identifier, and
    // QVX-T#021#Whatever becomes the Linen entry because its number decides, not its ending. A
    // missing name is passed as an invalid QVariant. The fallbacks to the plain colour send no
    // notice.
    struct {
        std::optional<QString> asked;
        QString stored;
        bool textured;
        double repeats;
        bool notified;
    } const cases[] = {
        {QStringLiteral("Wood-Light-Knots"), QStringLiteral("QVX-T#010#Wood-Light-Knots"), true, 4.0, true},
        {QStringLiteral("QVX-T#021#Whatever"), QStringLiteral("QVX-T#021#Linen"), true, 6.0, true},
        {customName, customName, true, 2.0, true},
        {std::nullopt, QStringLiteral("Plain Color"), false, 1.0, false},
        {QStringLiteral("Plain Color"), QStringLiteral("Plain Color"), false, 1.0, false},
        {outside.fileName(), QStringLiteral("Plain Color"), false, 1.0, false},
        {QStringLiteral("../") + QFileInfo(outside).fileName(), QStringLiteral("Plain Color"), false, 1.0, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.asked.value_or(QStringLiteral("(none)")).toStdString());
        VXTexturizeFilter filter;
        notices = 0;
        filter.setValue(QStringLiteral("inputTextureName"), row.asked ? QVariant(*row.asked) : QVariant());
        EXPECT_EQ(filter.inputTextureName(), row.stored);
        EXPECT_DOUBLE_EQ(filter.textureBaseRepeats(), row.repeats);
        EXPECT_EQ(notices > 0, row.notified);
        if (row.textured) {
            // A fresh texture is drawn in its own colours.
            const QVector3D tint = filter.tintVector();
            // Hue is circular, so it is folded to the range from -0.5 to 0.5 first: 0.99 becomes
            // -0.01 and counts as close to 0.
            EXPECT_NEAR(std::fmod(tint.x() + 1.5, 1.0) - 0.5, 0.0, 0.01);
            EXPECT_NEAR(tint.y(), 1.0, 0.02);
            EXPECT_NEAR(tint.z(), 1.0, 0.02);
        } else {
            // The plain fill starts out white, and its cached texture is the 100 by 100 colour
            // picture.
            EXPECT_EQ(filter.inputColor(), QColor::fromRgbF(1, 1, 1));
            EXPECT_EQ(filter.cachedTexture().extent(), QRectF(0, 0, 100, 100));
        }
    }
    // Settings that come with the catalogue entry: this texture is divided into two sections and
    // scaled, and it can be tinted, unlike the texture passed in as an image above.
    VXTexturizeFilter wood;
    wood.setValue(QStringLiteral("inputTextureName"), QStringLiteral("QVX-T#010#Wood-Light-Knots"));
    EXPECT_EQ(wood.textureSections(), 2u);
    EXPECT_TRUE(wood.scaleTexture());
    EXPECT_FALSE(wood.noTextureShift());
    // The observer holds a reference to the local counter, so it must go before the test returns.
    // The two pictures are deleted as well, since neither directory belongs to this test alone.
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(observer);
    QFile::remove(QDir(*temporary).filePath(customName));
    outside.remove();
}

TEST_F(TexturizeFilter, ShippedTexturesBlendOverAPicture)
{
    // A plain picture, so that any structure in the saved screenshots comes from the texture.
    const Image picture = Image::fromColour(QColor(90, 140, 200)).cropped(QRectF(0, 0, 480, 320));
    // Pairs each texture with a fill mode, so that both mode 0 and mode 1 run through the complete
    // filter with a blend.
    for (const auto &[name, mode] : {std::pair{"QVX-T#010#Wood-Light-Knots", 1}, std::pair{"QVX-T#020#Marble", 0},
                                     std::pair{"QVX-T#021#Linen", 0}}) {
        SCOPED_TRACE(name);
        VXTexturizeFilter filter;
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture));
        filter.setValue(QStringLiteral("inputTextureName"), QString::fromUtf8(name));
        filter.setValue(QStringLiteral("textureFillMode"), mode);
        filter.setValue(QStringLiteral("inputTextureWidth"), 480.0);
        filter.setValue(QStringLiteral("inputCompositeName"), QStringLiteral("multiply"));
        const Image output = filter.outputImage();
        ASSERT_FALSE(output.isNull());
        EXPECT_EQ(output.extent(), picture.extent());
        // The blend name must read back as it was set, which shows that it was accepted and not
        // replaced by another.
        EXPECT_EQ(filter.value(QStringLiteral("inputCompositeName")).toString(), QStringLiteral("multiply"));
        // Takes the third field of the identifier for the file name, so QVX-T#020#Marble is saved
        // as Texturize-Marble and no # gets into it.
        filtertest::saveScreenshot(QStringLiteral("Texturize-") + QString::fromUtf8(name).section(QLatin1Char('#'), 2),
                                   output, output.extent());
    }
}
