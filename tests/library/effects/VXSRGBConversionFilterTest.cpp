/*
 * Checks the conversion between linear and sRGB-encoded colour in both directions. A ramp with an
 * opaque and a half-covered row is rendered and compared with the transfer functions applied to
 * straight colour. A second test makes the filter by its class name and follows the direction
 * setting through a copy.
 */
#include "library/filters/VXSRGBConversionFilter.h"

#include "FilterRendering.h"

#include "platform/imaging/WorkingColour.h"

#include <gtest/gtest.h>

using platform::imaging::Image;
namespace colour = platform::imaging::colour;

namespace {

// A ramp from 0 to 1 across, opaque in the top row and half covered in the bottom one.
constexpr int valueRampSteps = 21;
// The channels hold v, v² and 1 - v, premultiplied, so mixed-up channels show. Column 10 of the
// lower row has v = 0.5 and gives (0.25, 0.125, 0.25, 0.5).
QVector4D valueRampPixel(int column, int row)
{
    // Divides by one less than the steps so that the last column reaches exactly 1.
    const float value = float(column) / (valueRampSteps - 1);
    const float alpha = row == 0 ? 1.0f : 0.5f;
    return QVector4D(value * alpha, value * value * alpha, (1 - value) * alpha, alpha);
}

QVector4D expectedPixel(int column, int row, bool toRGB)
{
    const QVector4D input = valueRampPixel(column, row);
    const float alpha = input.w();
    QVector4D result(0, 0, 0, alpha);
    for (int channel = 0; channel < 3; ++channel) {
        // The curve is not linear, so alpha has to be divided out before it and multiplied back
        // after. The half-covered row would reveal a filter that skips this. The ramp's alpha is
        // never 0, so the division is sound, and alpha itself passes unchanged.
        const double plain = input[channel] / alpha;
        result[channel] = float((toRGB ? colour::linearFromSrgb(plain) : colour::srgbFromLinear(plain)) * alpha);
    }
    return result;
}

}  // namespace

TEST(VXSRGBConversionFilter, BothDirectionsFollowTheTransferCurveOnStraightColour)
{
    const Image ramp = filtertest::workingImage(valueRampSteps, 2, valueRampPixel);
    for (const bool toRGB : {true, false}) {
        SCOPED_TRACE(toRGB ? "to linear" : "to sRGB");
        VXSRGBConversionFilter filter;
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(ramp));
        filter.setToRGB(toRGB);
        const Image output = filter.outputImage();
        ASSERT_EQ(output.extent(), ramp.extent());
        const QImage rendered = filtertest::renderWorking(output, output.extent());
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < valueRampSteps; ++column)
                EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), expectedPixel(column, row, toRGB)))
                    << "column " << column << " row " << row;
    }
}

TEST(VXSRGBConversionFilter, DirectionDefaultsToEncodingAndTravelsWithCopies)
{
    // Goes through the registry of filters, so an unregistered name or a wrong type ends in a null
    // pointer here.
    auto filter = std::dynamic_pointer_cast<VXSRGBConversionFilter>(platform::imaging::Filter::make(VXSRGBConversionFilter::className));
    ASSERT_TRUE(filter);
    filter->setDefaults();
    EXPECT_FALSE(filter->toRGB());
    // The direction is not among the input keys, so copying the inputs alone would lose it.
    EXPECT_EQ(filter->inputKeys(), QStringList{QStringLiteral("inputImage")});
    EXPECT_TRUE(filter->outputImage().isNull());
    // Set away from the default, since a copy that fell back to encoding could not be noticed
    // otherwise.
    filter->setToRGB(true);
    const auto copied = std::dynamic_pointer_cast<VXSRGBConversionFilter>(filter->copy());
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->toRGB());
}
