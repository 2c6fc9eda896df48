/*
 * Runs library filters on decoded pictures instead of synthetic pixels, in two tests. The first
 * walks a table of filter settings: it builds each filter by class name, takes its output image,
 * compares the left edge and width of its extent with the table, and renders it, optionally saving
 * a screenshot. The second renders one object with and without its shadow and compares the two
 * pixel by pixel in working-space values. Both load their images and build their filters through
 * the same two helpers, and the expected numbers rest on the sizes of the picture files.
 */
#include "library/compositing/VXAdjustableBlendFilter.h"
#include "library/compositing/VXSimpleShadowFilter.h"
#include "library/filters/VXAffineTransformFilter.h"

#include "FilterRendering.h"

#include "support/TestData.h"

#include "platform/imaging/ImageFile.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QVector2D>

using platform::imaging::Image;

namespace {

Image picture(const QString &name)
{
    return Image::fromBitmap(platform::imaging::ImageFile::decode(testsupport::testDataPath(name)));
}

// Builds a filter by class name and hands it over with its inputs set. The result is null when no
// instance comes back or when it is not a VXFilter, so the table test asserts on it before use.
std::shared_ptr<VXFilter> made(const QString &className, const QVariantMap &inputs)
{
    auto filter = std::dynamic_pointer_cast<VXFilter>(VXFilter::instanceOfClass(className));
    if (!filter)
        return nullptr;
    // Defaults go in before the loop so that the caller's inputs have the last word; a case
    // therefore needs to list only what it changes.
    filter->setDefaults();
    for (auto input = inputs.cbegin(); input != inputs.cend(); ++input)
        filter->setValue(input.key(), input.value());
    return filter;
}

}  // namespace

// Every filter on the photo (and the object with soft edges where it takes a second picture):
// each renders on the GL engine over the expected rectangle; with QUORVANTA_SCREENSHOTS set the
// results are written for a look by eye.
TEST(FiltersOnRealPictures, EveryFilterRendersThePhoto)
{
    const Image photo = picture(QStringLiteral("photo.jpg"));
    // Moved by (380, 120), the 160 x 160 object covers x 380 to 540 and y 120 to 280, wholly
    // inside the 640 x 400 photo.
    const Image object = picture(QStringLiteral("object.png")).transformed(QTransform::fromTranslate(380, 120));
    // The rectangles in the table are worked out from these two extents, so a replaced picture
    // file stops the test here instead of failing case after case.
    ASSERT_EQ(photo.extent(), QRectF(0, 0, 640, 400));
    ASSERT_EQ(object.extent(), QRectF(380, 120, 160, 160));
    const QVariant photoValue = QVariant::fromValue(photo), objectValue = QVariant::fromValue(object);
    // An 8 x 8 tile for the overlay: columns 0 to 2 are white at alpha 90 of 255, about 35%, and
    // the other five are clear, so the photo shows between the stripes.
    const Image stripes = Image::fromBitmap([] {
        QImage stripe(8, 8, QImage::Format_ARGB32);
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                stripe.setPixel(column, row, column < 3 ? qRgba(255, 255, 255, 90) : qRgba(0, 0, 0, 0));
        return stripe;
    }());
    struct Case {
        const char *className;
        QVariantMap inputs;
        QRectF expected;
    };
    // Expected rectangles have y up. For the shadow, the 160-wide object grows by 24 on each side,
    // three times the radius of 8, to 208; the distance of 12 moves it by 12 / √2 = 8.485 right
    // and down, so its left edge is 380 - 24 + 8.485 = 364.485. The extended picture takes the
    // size of its background: 640 x 2 = 1280 by 400 x 1.35 = 540.
    const Case cases[] = {
        {"VXAdjustableBlendFilter",
         {{"inputImage", objectValue}, {"inputBackgroundImage", photoValue}, {"inputBlendName", QStringLiteral("hardLight")},
          {"inputIntensity", 0.8}, {"inputUseExtent", 1}},
         {0, 0, 640, 400}},
        {"VXDimmedBWFilter", {{"inputImage", photoValue}}, {0, 0, 640, 400}},
        {"VXRotateColorFilter", {{"inputImage", photoValue}, {"inputAngle", 0.3}}, {0, 0, 640, 400}},
        {"VXKeepColorFilter", {{"inputImage", photoValue}, {"inputIntensity", 0.15}}, {0, 0, 640, 400}},
        {"VXReplaceColorFilter", {{"inputImage", photoValue}, {"inputTargetColor", QColor::fromRgbF(0.1f, 0.3f, 1, 1)}}, {0, 0, 640, 400}},
        {"VXColorMultiplyFilter", {{"inputImage", photoValue}}, {0, 0, 640, 400}},
        {"VXSRGBConversionFilter", {{"inputImage", photoValue}}, {0, 0, 640, 400}},
        {"VXImageOverlayFilter", {{"inputImage", QVariant::fromValue(stripes)}, {"inputBackgroundImage", photoValue}, {"inputRotation", -30.0}},
         {0, 0, 640, 400}},
        {"VXCombineMaskFilter",
         {{"inputImage", objectValue}, {"inputBackgroundImage", photoValue}, {"inputScale", 1.5}, {"inputCornerRadius", QVector2D(30, 30)}},
         {0, 0, 640, 400}},
        {"VXBlendWithMaskFilter",
         {{"inputImage", QVariant::fromValue(made("VXDimmedBWFilter", {{"inputImage", photoValue}})->outputImage())},
          {"inputBackgroundImage", photoValue},
          {"inputMaskImage", QVariant::fromValue(Image::fromColour(Qt::white).cropped(QRectF(0, 0, 320, 400)))}},
         {0, 0, 640, 400}},
        {"VXGaussianBlurFilter", {{"inputImage", photoValue}, {"inputRadius", 6.0}, {"forceInside", true}}, {0, 0, 640, 400}},
        {"VXAffineTransformFilter",
         {{"inputImage", photoValue}, {"inputAngle", 20.0}, {"inputScale", QVector2D(1.3f, 1.3f)}, {"inputCropRect", QRectF(0, 0, 640, 400)}},
         {0, 0, 640, 400}},
        {"VXSimpleShadowFilter", {{"inputImage", objectValue}, {"inputRadius", 8.0}, {"inputDistance", 12.0}}, {380.0 - 24 + 8.485, 120.0 - 24 - 8.485, 208, 208}},
        {"VXGradientMapFilter", {{"inputImage", photoValue}}, {0, 0, 640, 400}},
        {"VXGradientMultiplyFilter", {{"inputImage", photoValue}, {"inputAngle", 30.0}}, {0, 0, 640, 400}},
        // The oval mask with alpha fitted to the photo, and the grey vignette stretched over it.
        {"VXMaskImageFilter", {{"inputImage", photoValue}, {"inputMaskName", QStringLiteral("QVX-M#001#Oval")}}, {53.333, 0, 533, 400}},
        {"VXMaskImageFilter", {{"inputImage", photoValue}, {"inputMaskName", QStringLiteral("QVX-M#003#Vignette")}, {"inputScale", true}},
         {0, 0, 640, 400}},
        // The oak frame's 480 x 360 window fitted into the photo: scale 10/9, moved by (-13.333, -66.667).
        {"VXPictureFrameFilter", {{"inputImage", photoValue}, {"inputFrameName", QStringLiteral("QVX-F#001")}}, {-13.333, -66.667, 666.667, 533.333}},
        {"VXPictureShadowFilter", {{"inputImage", photoValue}, {"inputShadowName", QStringLiteral("QVX-S#001")}}, {-24.615, -24.615, 664.615, 424.615}},
        {"VXReflectionFilter", {{"inputImage", photoValue}, {"inputDistance", 10.0}}, {0, -210, 640, 610}},
        {"VXArtisticExtend", {{"inputImage", photoValue}, {"inputBackgroundImage", QVariant::fromValue(photo.transformed(QTransform::fromScale(2, 1.35)))}},
         {0, 0, 1280, 540}},
    };
    // Class names already saved. The mask filter has two cases, and without the "-2" suffix the
    // second screenshot would overwrite the first; a third case of one class would need a further
    // suffix.
    QSet<QString> saved;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        const auto filter = made(QString::fromLatin1(c.className), c.inputs);
        ASSERT_TRUE(filter);
        Image output = filter->outputImage();
        ASSERT_FALSE(output.isNull());
        EXPECT_NEAR(output.extent().x(), c.expected.x(), 0.01);
        EXPECT_NEAR(output.extent().width(), c.expected.width(), 0.01);
        // The shadowed object is shown on the photo, as a holder shows it.
        if (QLatin1String(c.className) == QLatin1String("VXSimpleShadowFilter"))
            output = output.composited(photo).cropped(photo.extent());
        // Filters that grow the picture are shown whole.
        const QRectF shown = output.extent().contains(photo.extent()) ? output.extent() : photo.extent();
        // Only the success of the render is checked, not its colours. The reflection, for example,
        // reaches down to -210 and contains the photo, so it is rendered whole, while the oval
        // mask starts at x 53.333 and is rendered over the photo's rectangle.
        const QImage rendered = platform::imaging::Context().render(output, shown);
        ASSERT_FALSE(rendered.isNull());
        const QString name = QString::fromLatin1(c.className);
        filtertest::saveScreenshot(saved.contains(name) ? name + QStringLiteral("-2") : name, output, shown);
        saved.insert(name);
    }
}

// The shadow only adds coverage around a soft-edged object, keeps the object's opaque middle as
// it was, and darkens the photo where it falls.
TEST(FiltersOnRealPictures, ShadowOfASoftEdgedObjectOnlyAddsCoverage)
{
    const Image photo = picture(QStringLiteral("photo.jpg"));
    // Left at the origin here, so the object fills (0, 0, 160, 160), the rectangle that both
    // renders below cover; equal rows and columns then mean the same point.
    const Image object = picture(QStringLiteral("object.png"));
    const auto shadow = made(QStringLiteral("VXSimpleShadowFilter"), {{"inputImage", QVariant::fromValue(object)}, {"inputDistance", 10.0}});
    const Image output = shadow->outputImage();
    const QImage alone = filtertest::renderWorking(object, QRectF(0, 0, 160, 160));
    const QImage shadowed = filtertest::renderWorking(output, QRectF(0, 0, 160, 160));
    int lessCovered = 0;
    // Counts the pixels whose alpha fell by more than 2e-3, the same tolerance as nearVector, so
    // that a failure reports one number instead of up to 25600 messages.
    for (int row = 0; row < 160; ++row)
        for (int column = 0; column < 160; ++column)
            if (filtertest::pixelOf(shadowed, column, row).w() + 2e-3f < filtertest::pixelOf(alone, column, row).w())
                ++lessCovered;
    EXPECT_EQ(lessCovered, 0);
    // The object is opaque at its centre, so a shadow lying beneath it must leave the colour there
    // unchanged.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(shadowed, 80, 80), filtertest::pixelOf(alone, 80, 80)));
    // Just below the object's lower edge the shadow shows darker than the photo.
    const Image onPhoto = output.composited(photo);
    // A render of one pixel, read back at (0, 0). With y up, y 12 lies near the object's bottom;
    // in the 160-row renders above it would be row 147.
    const QVector4D bare = filtertest::pixelOf(filtertest::renderWorking(photo, QRectF(87, 12, 1, 1)), 0, 0);
    const QVector4D dark = filtertest::pixelOf(filtertest::renderWorking(onPhoto, QRectF(87, 12, 1, 1)), 0, 0);
    // Compares the lengths of the linear RGB vectors, leaving alpha out, so a drop in overall
    // brightness passes whatever the photo's colour at that point.
    EXPECT_LT(dark.toVector3D().length(), bare.toVector3D().length());
}
