/*
 * Checks how a mask image cuts a picture: where the mask is placed, how much of each pixel it
 * keeps, how far the result reaches and which names may supply a mask. The pixel test builds its
 * mask and picture from small functions of column and row, then feeds the same functions to the
 * expected formula, so no stored pictures are needed. The name test puts real files inside and
 * outside the private temporary folder and asks the filter for each of them.
 */
#include "library/compositing/VXMaskImageFilter.h"

#include "FilterRendering.h"

#include "platform/foundation/PrivateTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using platform::imaging::Image;

using filtertest::encodedFromLinear;

namespace {

// The mask's brightness as the kernels judge it: encoded luminance of the unpremultiplied colour,
// times alpha.
float brightness(const QVector4D &premultiplied)
{
    // A fully transparent pixel has no colour of its own, and dividing by its alpha would give
    // infinities or NaN, so it counts as dark.
    if (premultiplied.w() <= 0)
        return 0;
    // Luminance is taken from the straight colour and alpha is applied once at the end. A red of
    // 0.1 at alpha 0.25 enters the sum as 0.4.
    const QVector3D c = premultiplied.toVector3D() / premultiplied.w();
    return float(std::clamp(encodedFromLinear(0.2126 * c.x() + 0.7152 * c.y() + 0.0722 * c.z()), 0.0, 1.0)) * premultiplied.w();
}

// Alpha rises by column from 0.25 to 1 and grey by row from 0.2 to 0.8, so brightness and alpha
// vary independently. Column 1, row 2 gives alpha 0.5 and the premultiplied pixel (0.3, 0.24,
// 0.18, 0.5). The unequal channels make the luminance weights count.
QVector4D maskPixel(int column, int row)
{
    const float alpha = 0.25f * float(column + 1);
    const float grey = 0.2f * float(row + 1) * alpha;
    return QVector4D(grey, grey * 0.8f, grey * 0.6f, alpha);
}

// Opaque, so the alpha left in the output is exactly the share the mask kept. Red follows the
// column and blue the row, so a shifted or flipped picture would show.
QVector4D picturePixel(int column, int row)
{
    return QVector4D(0.1f * float(column), 0.5f, 0.1f * float(row), 1);
}

// Returns the path on success and an empty string when saving fails, which the callers assert on.
// The white is half transparent, so a file that loads is expected to report alpha.
QString writtenMask(const QString &path)
{
    QImage mask(8, 8, QImage::Format_ARGB32);
    mask.fill(QColor(255, 255, 255, 128));
    QDir().mkpath(QFileInfo(path).path());
    return mask.save(path) ? path : QString();
}

}  // namespace

TEST(VXMaskImageFilter, PlacementFitsOrStretchesTheMaskOntoThePicture)
{
    struct Case {
        const char *what;
        QRectF picture, mask;
        bool stretch;
        QRectF placed;
    };
    // Fitting takes the smaller of the two scales and centres the rest. For 100 × 100 in 400 × 200
    // that is min(4, 2) = 2, a 200 × 200 mask with (400 - 200) / 2 = 100 free on each side. In the
    // last case the scale is again 2, and x is 50 + (200 - 100) / 2 = 100.
    const Case cases[] = {
        {"fitted", {0, 0, 400, 200}, {0, 0, 100, 100}, false, {100, 0, 200, 200}},
        {"stretched", {0, 0, 400, 200}, {0, 0, 100, 100}, true, {0, 0, 400, 200}},
        {"within one unit: untouched", {0, 0, 100, 100}, {0.5, 0, 100, 100.5}, false, {0.5, 0, 100, 100.5}},
        {"offset picture and mask", {50, 20, 200, 100}, {10, 10, 50, 50}, false, {100, 20, 100, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VXMaskImageFilter::placement(c.picture, c.mask, c.stretch).mapRect(c.mask), c.placed);
    }
}

// Each of the six kernels against the formula, pixel by pixel, on a mask of graded alpha and
// brightness over a picture of the same size.
TEST(VXMaskImageFilter, KernelsCutByBrightnessOrAlpha)
{
    const Image mask = filtertest::workingImage(4, 4, maskPixel);
    const Image picture = filtertest::workingImage(4, 4, picturePixel);
    struct Case {
        const char *what;
        bool withPicture, alphaMask, invert;
    };
    // Without a picture the mask cuts a plain colour, and with one it cuts the picture by
    // brightness or alpha. Each of the three comes straight and inverted, which makes the six.
    const Case cases[] = {
        {"colour", false, false, false}, {"colour inverted", false, false, true},
        {"brightness", true, false, false}, {"brightness inverted", true, false, true},
        {"alpha", true, true, false}, {"alpha inverted", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VXMaskImageFilter filter;
        // Naming a mask also fills inputMaskImage, so the name must come first and the graded mask
        // then takes that image's place. The alpha choice made by the name stays in force.
        if (c.alphaMask)
            filter.setValue(QStringLiteral("inputMaskName"), QStringLiteral("QVX-M#001"));
        ASSERT_EQ(filter.hasAlpha(), c.alphaMask);
        filter.setValue(QStringLiteral("inputMaskImage"), QVariant::fromValue(mask));
        if (c.withPicture)
            filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture));
        filter.setValue(QStringLiteral("inputInvert"), c.invert);
        const Image output = filter.outputImage();
        ASSERT_EQ(output.extent(), QRectF(0, 0, 4, 4));
        const QImage rendered = filtertest::renderWorking(output, output.extent());
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const QVector4D m = maskPixel(column, row);
                // In the alpha cases column 0 keeps 0.25 of the picture, or 0.75 when inverted.
                // The other cases use the brightness, which already includes alpha.
                const float coverage = c.alphaMask ? m.w() : brightness(m);
                const float kept = c.invert ? 1 - coverage : coverage;
                // With no picture the source is opaque white, the default of inputColor. Colours
                // here are premultiplied, so one factor scales all four components.
                const QVector4D source = c.withPicture ? picturePixel(column, row) : QVector4D(1, 1, 1, 1);
                EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), source * kept, 3e-3f))
                    << column << "," << row;
            }
        }
    }
}

TEST(VXMaskImageFilter, OutputCoversThePlacedMaskOrWhenInvertedThePicture)
{
    // The steps build on each other, since one filter keeps its inputs throughout. The mask alone
    // stays where it is, and a 400 × 200 picture then fits it at scale 2 with x = 100. Inverting
    // keeps what lies outside the mask, so the result must reach over the whole picture.
    VXMaskImageFilter filter;
    filter.setValue(QStringLiteral("inputMaskImage"), QVariant::fromValue(Image::fromColour(Qt::white).cropped(QRectF(0, 0, 100, 100))));
    EXPECT_EQ(filter.outputImage().extent(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(filter.value(QStringLiteral("inputColor")).value<QColor>(), QColor(Qt::white));
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(Image::fromColour(Qt::red).cropped(QRectF(0, 0, 400, 200))));
    EXPECT_EQ(filter.outputImage().extent(), QRectF(100, 0, 200, 200));
    filter.setValue(QStringLiteral("inputInvert"), true);
    EXPECT_EQ(filter.outputImage().extent(), QRectF(0, 0, 400, 200));
}

// Resource masks by identifier or bare name, with and without alpha; the program's own files in
// its private temporary folder; nothing for names that leave that folder.
TEST(VXMaskImageFilter, MaskNamesResolveOnlyToResourcesAndPrivateFiles)
{
    const auto temporary = platform::foundation::PrivateTemporaryDirectory::path();
    ASSERT_TRUE(temporary);
    const QString inside = writtenMask(*temporary + QStringLiteral("/user-masks/chosen.png"));
    QTemporaryDir outsideFolder;
    const QString outside = writtenMask(outsideFolder.filePath(QStringLiteral("outside.png")));
    ASSERT_FALSE(inside.isEmpty());
    ASSERT_FALSE(outside.isEmpty());
    const QString link = *temporary + QStringLiteral("/user-masks/link.png");
    // An assertion that fails below returns before the clean-up at the end, so a link may be left
    // over, and QFile::link does not replace an existing one.
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(outside, link));
    const QString climbing = QDir(*temporary).relativeFilePath(outside);
    // Makes sure the relative path really climbs out of the folder, since otherwise its case below
    // would prove nothing.
    ASSERT_TRUE(climbing.startsWith(QStringLiteral("..")));

    struct Case {
        QString name;
        bool loads, alpha;
        QSizeF size;
    };
    // The link, the climbing path and the absolute path all lead to a file that exists, so their
    // refusal cannot be put down to a missing file. The bare name "Vignette" finds the mask
    // numbered 003.
    const Case cases[] = {
        {QStringLiteral("QVX-M#001#Oval"), true, true, {400, 300}},
        {QStringLiteral("QVX-M#003"), true, false, {400, 300}},
        {QStringLiteral("Vignette"), true, false, {400, 300}},
        {QStringLiteral("user-masks/chosen.png"), true, true, {8, 8}},
        {QStringLiteral("user-masks/missing.png"), false, false, {}},
        {QStringLiteral("user-masks/link.png"), false, false, {}},
        {climbing, false, false, {}},
        {outside, false, false, {}},
        {QStringLiteral("QVX-M#999#Nowhere"), false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        VXMaskImageFilter filter;
        filter.setValue(QStringLiteral("inputMaskName"), c.name);
        const Image mask = filter.value(QStringLiteral("inputMaskImage")).value<Image>();
        EXPECT_EQ(!mask.isNull(), c.loads);
        EXPECT_EQ(filter.hasAlpha(), c.alpha);
        if (c.loads) {
            EXPECT_EQ(mask.extent().size(), c.size);
        }
        // Without a mask the picture passes unchanged.
        const Image picture = Image::fromColour(Qt::red).cropped(QRectF(0, 0, 40, 30));
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture));
        if (!c.loads) {
            EXPECT_EQ(filter.outputImage().extent(), picture.extent());
        }
    }
    // The folder belongs to the program and not to this test, so what was put there is taken out
    // again. The outside folder deletes itself.
    QFile::remove(link);
    QDir(*temporary + QStringLiteral("/user-masks")).removeRecursively();
}

TEST(VXMaskImageFilter, ChoicesListTheBundlesMasks)
{
    const QStringList names = VXMaskImageFilter::maskNames(platform::foundation::Bundle::main());
    EXPECT_EQ(names, (QStringList{QStringLiteral("QVX-M#001#Oval"), QStringLiteral("QVX-M#002#Rounded"), QStringLiteral("QVX-M#003#Vignette")}));
    // The choices offered must be this same list in the same order, because its first entry is
    // also the default.
    const QVariantMap name = VXMaskImageFilter().attributes().value(QStringLiteral("inputMaskName")).toMap();
    EXPECT_EQ(name.value(QStringLiteral("choices")).toStringList(), names);
    EXPECT_EQ(name.value(QStringLiteral("default")).toString(), names.first());
}
