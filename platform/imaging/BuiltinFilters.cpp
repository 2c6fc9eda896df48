/*
 * Describes the built-in filters in one table and registers a factory for each entry. An entry
 * holds a name, the declared inputs and a function that builds the output; BuiltinFilter declares
 * those inputs and calls the function with itself, so values are read when the output is asked
 * for. Many entries apply a named kernel over an extent, with a region function where it reads
 * beyond the destination. Blur and Lanczos scaling give a processor node instead while
 * ProcessorPath is in use, and hand it the kernel passes as a function. Filters refer into the
 * table, which must therefore stay unchanged once built.
 */
#include "platform/imaging/BuiltinFilters.h"

#include "platform/imaging/BuiltinKernels.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/ProcessorBlurNode.h"
#include "platform/imaging/ProcessorEvaluation.h"
#include "platform/imaging/ProcessorLanczosNode.h"
#include "platform/imaging/ProcessorPath.h"
#include "platform/imaging/ProcessorPixelNode.h"
#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/QColorBridge.h"
#include "platform/imaging/Renderer.h"

#include <QtMath>

#include <cmath>
#include <optional>

namespace platform::imaging {

namespace {

// Made at compile time: a filter registered while the program's statics are made sets up the
// built-in filters, maybe before this file's statics would be.
constexpr QLatin1StringView image("inputImage");
constexpr QLatin1StringView background("inputBackgroundImage");
constexpr QLatin1StringView transform("inputTransform");
constexpr QLatin1StringView radius("inputRadius");

// Declares a numeric input without an upper limit of its own: only the slider has a maximum. The
// slider's lower end is separate from the minimum because the two can differ, as for the aspect
// ratio, where the minimum is 0 and the slider starts at 0.05.
QVariantMap number(double fallback, double minimum, double sliderMaximum, const QString &type = attribute::TypeScalar,
                   double sliderMinimum = 0)
{
    return {{attribute::Default, fallback},       {attribute::Minimum, minimum},
            {attribute::SliderMinimum, sliderMinimum}, {attribute::SliderMaximum, sliderMaximum},
            {attribute::Type, type}};
}
QVariantMap imageInput()
{
    return {{attribute::Type, attribute::TypeImage}};
}
QVariantMap transformInput()
{
    return {{attribute::Type, attribute::TypeTransform}, {attribute::Default, QVariant::fromValue(QTransform())}};
}

// The region for a kernel that reads up to dx and dy pixels to either side of the destination, the
// same for every sampler. The distances are captured by value because the function is used after
// this call has returned.
Kernel::RegionOfInterest grownBy(double dx, double dy)
{
    return [dx, dy](int, const QRectF &destination) { return extent::outset(destination, dx, dy); };
}

// Half the size, each pixel the average of the 2 x 2 it covers (one linear read at their corner).
Image halved(const Image &input)
{
    // Destination pixel x covers source pixels 2x and 2x + 1, so the columns from 10 to 20 need
    // those from 20 to 40.
    auto region = [](int, const QRectF &destination) { return QTransform::fromScale(2, 2).mapRect(destination); };
    return builtinKernel("halve").apply(extent::transformed(input.extent(), QTransform::fromScale(0.5, 0.5)),
                                        {Sampler(input)}, {region, {}});
}

// Blurs along x and then along y, which gives the same result as a square of taps for far fewer
// reads. The reach is three sigma rounded up: a sigma of 2.5 reaches 8 pixels.
Image devicePasses(const Image &input, double sigma)
{
    const double reach = std::ceil(3 * sigma);
    const Kernel &pass = builtinKernel("gaussianPass");
    // This pass spreads the image sideways only, so its extent and region grow in x alone; the
    // second pass adds the growth in y.
    const Image across = pass.apply(extent::outset(input.extent(), reach, 0),
                                    {Sampler(input), QVector2D(1, 0), sigma, reach}, {grownBy(reach, 0), {}});
    return pass.apply(extent::outset(input.extent(), reach, reach), {Sampler(across), QVector2D(0, 1), sigma, reach},
                      {grownBy(0, reach), {}});
}

// Blurs at the size of the image it is given. When that image is a reduced copy, halving carries
// the full-size image and the factor between them; left empty, the input is at full size.
Image gaussianPasses(const Image &input, double sigma, const ProcessorBlurNode::Halving &halving = {})
{
    if (!ProcessorPath::inUse())
        return devicePasses(input, sigma);
    // The node receives the device passes as a function of the image, so they can be run on
    // another image with the same sigma.
    return Image(std::make_shared<ProcessorBlurNode>(
        input, sigma, [sigma](const Image &same) { return devicePasses(same, sigma); }, halving));
}

// How many times smaller than the input a Gaussian blur runs. Wide blurs run on a copy halved
// once or more: a quarter of the pixels and half the taps each time, read back up with linear
// interpolation.
int blurReduction(double sigma)
{
    int factor = 1;
    // Halves again while the blur would still have a sigma of 2.5 or more at the smaller size. A
    // sigma of 4.9 stays at full size, 5 gives a factor of 2, 10 gives 4, and from 20 upwards it
    // is 8, the largest.
    while (factor < 8 && sigma / (2 * factor) >= 2.5)
        factor *= 2;
    return factor;
}

Image gaussianBlur(const Image &input, double sigma)
{
    // Written as a negation so that a sigma that is not a number also gives the input back.
    if (!(sigma > 0.01))
        return input;
    // Taken from the full-size blur and cropped to at the end, because the reach of the small blur
    // is rounded up in small pixels. A sigma of 5 reaches 15 pixels here, while its half-size blur
    // reaches 8 small ones, which is 16.
    const QRectF extent = extent::outset(input.extent(), std::ceil(3 * sigma), std::ceil(3 * sigma));
    // The box averages and the linear read blur a little themselves; the Gaussian makes up only
    // the rest of the variance.
    const int factor = blurReduction(sigma);
    if (factor == 1)
        return gaussianPasses(input, sigma);
    Image small = input;
    // One halving for each doubling of step: a factor of 4 halves twice.
    for (int step = 1; step < factor; step *= 2)
        small = halved(small);
    // Variances add up, so what the reduction and the linear read contribute is subtracted from
    // sigma squared, in full-size pixels. For a sigma of 10 and a factor of 4 that is 1.25 + 2.67
    // = 3.92. The remaining 96.08 has the root 9.80, which is 2.45 in small pixels.
    const double spent = (factor * factor - 1) / 12.0 + factor * factor / 6.0;
    // The floor of 0.25 keeps the root real. Factors from blurReduction stay well above it: a
    // sigma of 5, the smallest that is halved, leaves 24.08.
    const double smallSigma = std::sqrt(std::max(sigma * sigma - spent, 0.25)) / factor;
    return gaussianPasses(small, smallSigma, {input, factor}).transformed(QTransform::fromScale(factor, factor)).cropped(extent);
}

// Resamples along one axis, (1, 0) or (0, 1). The zero component keeps the other direction at
// scale 1 and adds no reach there, so scaling an image both ways takes two calls.
Image lanczosPass(const Image &input, const QVector2D &axis, double scale)
{
    const QTransform scaling = QTransform::fromScale(axis.x() ? scale : 1, axis.y() ? scale : 1);
    // In source pixels. The window widens when the image shrinks, and one more pixel allows for a
    // centre that falls between pixels: a scale of 0.5 reaches 7 pixels, a scale of 2 reaches 4.
    const double reach = 3 / std::min(scale, 1.0) + 1;
    auto region = [=](int, const QRectF &destination) {
        // Mapped back to the source before it grows, since the reach counts source pixels.
        const QRectF source = scaling.inverted().mapRect(destination);
        return extent::outset(source, axis.x() * reach, axis.y() * reach);
    };
    // The kernel is to weigh the input's own pixels; a linear read would blend neighbours
    // beforehand.
    SamplerOptions nearest;
    nearest.filter = SamplerOptions::Filter::Nearest;
    return builtinKernel("lanczosPass")
        .apply(extent::transformed(input.extent(), scaling), {Sampler(input, nearest), axis, scale}, {region, {}});
}

// The premultiplied average of an area, as a single pixel.
class AreaAverageNode final : public ImageNode {
public:
    AreaAverageNode(const Image &input, const QRect &area)
        : ImageNode(QRectF(area.topLeft(), QSizeF(1, 1))), m_input(input), m_area(area) {}

    Source render(Renderer &renderer, const QRect &) const override
    {
        // A render being sized needs only the one texel.
        if (renderer.planning())
            return renderer.transparent();
        // The input is drawn by a renderer of its own, strip by strip into memory, and added up
        // there on the processor.
        Renderer strips;
        const std::optional<QVector4D> average = averaged([&](const QRect &strip, Sum &sum) {
            // Four floats a pixel, the form Sum::add expects. Premultiplied colour makes a pixel
            // count in proportion to its alpha, so clear pixels do not tint the average.
            QImage pixels(strip.size(), QImage::Format_RGBA32FPx4_Premultiplied);
            if (!strips.renderInto(m_input.node(), strip, pixels))
                return false;
            for (int row = 0; row < pixels.height(); ++row)
                sum.add(reinterpret_cast<const float *>(pixels.constScanLine(row)), pixels.width());
            return true;
        });
        // A strip that failed makes the whole result transparent rather than an average of part of
        // the area.
        if (!average)
            return renderer.transparent();
        Source constant = renderer.constant(*average);
        // Places the constant's single texel on the pixel at the area's corner, the node's whole
        // extent; reads beside it come out transparent.
        constant.toTexel = QTransform::fromTranslate(-m_area.x(), -m_area.y());
        constant.wrap = Source::Wrap::Transparent;
        return constant;
    }

    bool evaluable(ProcessorEvaluation &evaluation) const override { return evaluation.evaluable(*m_input.node()); }

    // The processor's counterpart of render: the same averaging, with strips taken from the
    // evaluation. It writes one pixel at most and clears nothing, so out has to arrive zeroed. A
    // region without that pixel still succeeds.
    bool evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const override
    {
        const std::optional<QVector4D> average = averaged([&](const QRect &strip, Sum &sum) {
            const std::optional<ProcessorEvaluation::Pixels> pixels = evaluation.pixelsOver(m_input.node(), strip);
            if (!pixels)
                return false;
            // The strip is added in one go, its rows following one another without gaps.
            sum.add(pixels->values->data(), qsizetype(strip.width()) * strip.height());
            return true;
        });
        if (!average)
            return false;
        // The one pixel, where the region holds it; the rest stays transparent.
        if (region.contains(m_area.topLeft())) {
            // Rows of out are as wide as the region, four floats a pixel. With a region at (10,
            // 20) that is 100 wide and the area's corner at (12, 21), the offset is (1 * 100 + 2)
            // * 4 = 408.
            float *pixel = out + (qsizetype(m_area.y() - region.y()) * region.width() + (m_area.x() - region.x())) * 4;
            for (int channel = 0; channel < 4; ++channel)
                pixel[channel] = (*average)[channel];
        }
        return true;
    }

private:
    struct Sum {
        // Doubles, because a float total grown over a large area would swallow the small values
        // added to it.
        double channels[4] = {0, 0, 0, 0};
        void add(const float *values, qsizetype pixels)
        {
            for (qsizetype value = 0; value < pixels * 4; ++value)
                channels[value % 4] += values[value];
        }
    };

    // The average of the pixels `addStrip` adds up a strip at a time: strips keep what is read at
    // once small, whatever the area. None where a strip could not be read.
    std::optional<QVector4D> averaged(const std::function<bool(const QRect &strip, Sum &sum)> &addStrip) const
    {
        constexpr int stripHeight = 256;
        Sum sum;
        // The last strip takes what is left: a height of 600 is read as 256, 256 and 88 rows. The
        // end is top plus height because QRect::bottom() names the last row itself.
        for (int y = m_area.top(); y < m_area.top() + m_area.height(); y += stripHeight) {
            const QRect strip(m_area.left(), y, m_area.width(), std::min(stripHeight, m_area.top() + m_area.height() - y));
            if (!addStrip(strip, sum))
                return std::nullopt;
        }
        // Converted before multiplying, so that a large area does not overflow int. The area must
        // not be empty, or this divides by zero; the CIAreaAverage entry turns such areas away.
        const double count = double(m_area.width()) * m_area.height();
        return QVector4D(float(sum.channels[0] / count), float(sum.channels[1] / count), float(sum.channels[2] / count),
                         float(sum.channels[3] / count));
    }

    Image m_input;
    QRect m_area;
};

// One row of the table. The output function is given the filter instead of fixed values, so a
// single row serves any number of filters with different inputs.
struct Description {
    QString name;
    QList<std::pair<QString, QVariantMap>> inputs;
    std::function<Image(const class BuiltinFilter &)> output;
};

// A filter that behaves as its table row says. The short accessors pass on Filter's typed values
// to the row's function, which is not a member.
class BuiltinFilter final : public Filter {
public:
    explicit BuiltinFilter(const Description &description) : Filter(description.name), m_description(description)
    {
        for (const auto &[key, attributes] : description.inputs)
            declareInput(key, attributes);
    }

    Image outputImage() const override { return m_description.output(*this); }

    Image image(const QString &key) const { return imageValue(key); }
    double number(const QString &key) const { return numberValue(key); }
    QColor colour(const QString &key) const { return colourValue(key); }
    QTransform transform(const QString &key) const { return transformValue(key); }
    QRectF rect(const QString &key) const { return rectValue(key); }

private:
    // A reference, not a copy: the description has to outlive the filter, as the rows of
    // descriptions() do.
    const Description &m_description;
};

// Applies a one-sampler kernel over the input's extent, or gives no image without an input.
Image pointwise(const BuiltinFilter &filter, const char *kernel, const QList<Kernel::Argument> &more = {})
{
    const Image input = filter.image(image);
    if (input.isNull())
        return {};
    // The sampler comes first and further arguments follow in the order given.
    return builtinKernel(kernel).apply(input.extent(), QList<Kernel::Argument>{Sampler(input)} + more);
}

const QList<Description> &descriptions()
{
    // Built at the first call, so it is ready even when a filter is registered while other statics
    // are still being made. It is const because filters and factories keep references to its rows,
    // which a change to the list could move.
    static const QList<Description> all = {
        {QStringLiteral("CIAffineTransform"), {{image, imageInput()}, {transform, transformInput()}},
         [](const BuiltinFilter &f) { return f.image(image).transformed(f.transform(transform)); }},
        {QStringLiteral("CIAffineClamp"), {{image, imageInput()}, {transform, transformInput()}},
         [](const BuiltinFilter &f) { return f.image(image).clampedToExtent().transformed(f.transform(transform)); }},
        {QStringLiteral("CIAffineTile"), {{image, imageInput()}, {transform, transformInput()}},
         [](const BuiltinFilter &f) { return f.image(image).tiled().transformed(f.transform(transform)); }},
        {QStringLiteral("CIGaussianBlur"),
         {{image, imageInput()}, {radius, number(10, 0, 100, attribute::TypeDistance)}},
         [](const BuiltinFilter &f) {
             const Image input = f.image(image);
             return input.isNull() ? Image() : gaussianBlur(input, f.number(radius));
         }},
        {QStringLiteral("CIMotionBlur"),
         {{image, imageInput()},
          {radius, number(20, 0, 100, attribute::TypeDistance)},
          {QStringLiteral("inputAngle"), number(0, -M_PI, M_PI, attribute::TypeAngle, -M_PI)}},
         [](const BuiltinFilter &f) {
             const Image input = f.image(image);
             const double length = f.number(radius);
             // A length under one pixel, or one that is not a number, leaves the input as it is; a
             // missing input is returned as the null image it is.
             if (input.isNull() || !(length >= 1))
                 return input;
             const double angle = f.number(QStringLiteral("inputAngle"));
             const QVector2D direction(float(std::cos(angle)), float(std::sin(angle)));
             // How far the blur gets along each axis, rounded up. A length of 20 at 45 degrees
             // grows the extent by 15 both ways; at angle 0 it grows by 20 in x and not at all in
             // y. The absolute value covers directions that point backwards.
             const double dx = std::ceil(std::abs(direction.x()) * length), dy = std::ceil(std::abs(direction.y()) * length);
             return builtinKernel("motionBlur")
                 .apply(extent::outset(input.extent(), dx, dy), {Sampler(input), direction, length}, {grownBy(dx, dy), {}});
         }},
        {QStringLiteral("CISourceOverCompositing"), {{image, imageInput()}, {background, imageInput()}},
         [](const BuiltinFilter &f) { return f.image(image).composited(f.image(background)); }},
        {QStringLiteral("CIConstantColorGenerator"),
         {{QStringLiteral("inputColor"),
           {{attribute::Type, attribute::TypeColour},
            {attribute::Default, QVariant::fromValue(foundation::Color::deviceRGB(0, 0, 0, 1))}}}},
         [](const BuiltinFilter &f) { return Image::fromColour(f.colour(QStringLiteral("inputColor"))); }},
        {QStringLiteral("CIColorInvert"), {{image, imageInput()}},
         [](const BuiltinFilter &f) { return pointwise(f, "colorInvert"); }},
        {QStringLiteral("CIBlendWithMask"),
         {{image, imageInput()}, {background, imageInput()}, {QStringLiteral("inputMaskImage"), imageInput()}},
         [](const BuiltinFilter &f) {
             const Image input = f.image(image);
             const Image mask = f.image(QStringLiteral("inputMaskImage"));
             // Both the image and the mask are required, while the background may be missing.
             if (input.isNull() || mask.isNull())
                 return Image();
             Image behind = f.image(background);
             // The kernel takes three samplers, so a transparent image of no extent fills the
             // background's place and adds nothing to the united extent below.
             if (behind.isNull())
                 behind = Image::fromColour(Qt::transparent).cropped(QRectF());
             // The input can show only where it and the mask overlap, whereas the background
             // counts over its full extent.
             const QRectF extent = extent::united(behind.extent(), extent::intersected(input.extent(), mask.extent()));
             return builtinKernel("blendWithMask").apply(extent, {Sampler(input), Sampler(behind), Sampler(mask)});
         }},
        {QStringLiteral("CIDisplacementDistortion"),
         {{image, imageInput()},
          {QStringLiteral("inputDisplacementImage"), imageInput()},
          {QStringLiteral("inputScale"), number(50, 0, 200, attribute::TypeDistance)}},
         [](const BuiltinFilter &f) {
             const Image input = f.image(image);
             const Image map = f.image(QStringLiteral("inputDisplacementImage"));
             if (input.isNull() || map.isNull())
                 return Image();
             const double scale = f.number(QStringLiteral("inputScale"));
             // Half the scale in either direction, rounded up: the default of 50 reaches 25
             // pixels. The output grows by as much, since pixels can be moved past the input's
             // edge.
             const double reach = std::ceil(std::abs(scale) / 2);
             auto region = [reach](int sampler, const QRectF &destination) {
                 // Sampler 0 is the input, read away from the destination; the map, sampler 1, is
                 // read at the destination itself.
                 return sampler == 0 ? extent::outset(destination, reach, reach) : destination;
             };
             return builtinKernel("displacement")
                 .apply(extent::outset(input.extent(), reach, reach), {Sampler(input), Sampler(map), scale}, {region, {}});
         }},
        {QStringLiteral("CIRandomGenerator"), {},
         [](const BuiltinFilter &) { return builtinKernel("randomNoise").apply(extent::infinite(), {}); }},
        {QStringLiteral("CIAreaAverage"),
         {{image, imageInput()},
          {QStringLiteral("inputExtent"), {{attribute::Type, attribute::TypeRectangle}}}},
         [](const BuiltinFilter &f) {
             const Image input = f.image(image);
             QRectF area = f.rect(QStringLiteral("inputExtent"));
             // An empty rectangle stands for the whole input.
             if (area.isEmpty())
                 area = input.extent();
             const QRect pixels = extent::integral(area);
             // An endless area cannot be added up, and an empty one has no pixel count to divide
             // by.
             if (input.isNull() || pixels.isEmpty() || extent::isInfinite(area))
                 return Image();
             return Image(std::make_shared<AreaAverageNode>(input, pixels));
         }},
        {QStringLiteral("CILanczosScaleTransform"),
         {{image, imageInput()},
          {QStringLiteral("inputScale"), number(1, 0, 1.5)},
          {QStringLiteral("inputAspectRatio"), number(1, 0, 2, attribute::TypeScalar, 0.05)}},
         [](const BuiltinFilter &f) {
             const Image input = f.image(image);
             const double scale = f.number(QStringLiteral("inputScale"));
             // The aspect ratio acts on the width alone: a scale of 0.5 with a ratio of 2 keeps
             // the width and halves the height.
             const double across = scale * f.number(QStringLiteral("inputAspectRatio"));
             // The region function inverts the scaling, so zero, negative and not-a-number scales
             // give no image.
             if (input.isNull() || !(scale > 0) || !(across > 0))
                 return Image();
             // Captures the scales by value, as the node keeps the function. The second pass works
             // on the result of the first, so the order is x, then y.
             const auto devicePasses = [across, scale](const Image &same) {
                 return lanczosPass(lanczosPass(same, QVector2D(1, 0), across), QVector2D(0, 1), scale);
             };
             if (!ProcessorPath::inUse())
                 return devicePasses(input);
             // Worked out in the same two steps as the device passes, so that both ways end with
             // the same extent.
             const QRectF extent = extent::transformed(extent::transformed(input.extent(), QTransform::fromScale(across, 1)),
                                                       QTransform::fromScale(1, scale));
             return Image(std::make_shared<ProcessorLanczosNode>(input, across, scale, extent, devicePasses));
         }},
        {QStringLiteral("CIUnsharpMask"),
         {{image, imageInput()},
          {radius, number(2.5, 0, 100, attribute::TypeDistance)},
          {QStringLiteral("inputIntensity"), number(0.5, 0, 1)}},
         [](const BuiltinFilter &f) {
             const Image input = f.image(image);
             if (input.isNull())
                 return Image();
             const double sigma = f.number(radius), intensity = f.number(QStringLiteral("inputIntensity"));
             // Keeps the input's extent, so the part of the blur that spreads outside it is
             // dropped.
             const Image sharpened = builtinKernel("unsharpCombine")
                                         .apply(input.extent(), {Sampler(input), Sampler(gaussianBlur(input, sigma)), intensity});
             // An input the processor draws is sharpened as it is drawn, where the blur has all
             // its taps at full size.
             if (!(sigma > 0.01) || blurReduction(sigma) > 1)
                 return sharpened;
             return sharpened.withProcessorSceneOf(input, [&](ProcessorScene &scene) { return scene.sharpen(sigma, intensity); });
         }},
        {QStringLiteral("CIExposureAdjust"),
         {{image, imageInput()}, {QStringLiteral("inputEV"), number(0.5, -10, 10, attribute::TypeScalar, -10)}},
         [](const BuiltinFilter &f) {
             const Image input = f.image(image);
             const double ev = f.number(QStringLiteral("inputEV"));
             if (input.isNull())
                 return Image();
             const auto onDevice = [ev](const Image &same) { return builtinKernel("exposure").apply(same.extent(), {Sampler(same), ev}); };
             // One EV doubles the light: 1 gives a gain of 2, -1 gives 0.5 and the default of 0.5
             // about 1.41.
             const auto gain = float(std::exp2(ev));
             return ProcessorPixelNode::of(input, onDevice, [gain](float *pixels, int count) {
                 // Widened before the multiplication, as count * 4 could pass the range of int.
                 for (float *c = pixels; c < pixels + std::ptrdiff_t(count) * 4; c += 4) {
                     // Alpha, the fourth value, stays. A gain applied to premultiplied colour
                     // equals one applied before the premultiplication, so nothing has to be
                     // divided out.
                     for (int channel = 0; channel < 3; ++channel)
                         c[channel] *= gain;
                 }
             });
         }},
        {QStringLiteral("CIMorphologyMaximum"),
         {{image, imageInput()}, {radius, number(0, 0, 50, attribute::TypeDistance)}},
         [](const BuiltinFilter &f) {
             const Image input = f.image(image);
             const double size = f.number(radius);
             // The default radius of 0 ends here, so the filter changes nothing until a radius of
             // at least 1 is set.
             if (input.isNull() || !(size >= 1))
                 return input;
             // The extent and region need whole pixels, while the kernel gets the radius
             // unrounded: 2.5 reaches 3.
             const double reach = std::ceil(size);
             // A maximum has to be taken over real pixels; a linear read would average a lone
             // bright one down.
             SamplerOptions nearest;
             nearest.filter = SamplerOptions::Filter::Nearest;
             return builtinKernel("morphologyMaximum")
                 .apply(extent::outset(input.extent(), reach, reach), {Sampler(input, nearest), size},
                        {grownBy(reach, reach), {}});
         }},
    };
    return all;
}

}  // namespace

void registerBuiltinFilters(const std::function<void(const QString &, FilterRegistry::Factory)> &add)
{
    // The loop variable refers to the row in the static list, not to a copy, so the factory's
    // captured reference holds after the loop ends. Every call of a factory makes a new filter on
    // the same row.
    for (const Description &description : descriptions())
        add(description.name, [&description] { return std::make_shared<BuiltinFilter>(description); });
}

}  // namespace platform::imaging
