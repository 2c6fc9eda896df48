#include "PixelChecks.h"

#include "platform/gpu/Device.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/Kernel.h"
#include "platform/imaging/ProcessorPath.h"
#include "platform/imaging/Renderer.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace platform::imaging;
using imagingtest::deviceReady;
using imagingtest::grainyStripes;
using imagingtest::largestDifference;
using imagingtest::pixelsApart;

namespace {

// The stripes fading from nearly opaque on the left to nearly clear on the right, with a fully
// transparent border.
QImage translucentStripes(int width, int height)
{
    QImage layer = imagingtest::fadedToTheRight(grainyStripes(width, height), 250, 20);
    QPainter painter(&layer);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(0, 0, width, 12), Qt::transparent);
    painter.fillRect(QRect(0, 0, 9, height), Qt::transparent);
    return layer;
}

Image blurred(const Image &input, double sigma)
{
    auto blur = Filter::make(QStringLiteral("CIGaussianBlur"));
    blur->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    blur->setValue(QStringLiteral("inputRadius"), sigma);
    return blur->outputImage();
}

// The picture sharpened as the Sharpen effect sharpens it.
Image sharpened(const Image &input)
{
    auto sharpen = Filter::make(QStringLiteral("CIUnsharpMask"));
    sharpen->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    sharpen->setValue(QStringLiteral("inputRadius"), 2.5);
    return sharpen->outputImage();
}

// The picture resampled as a holder resamples its photo: shrunk or enlarged by the scale, and
// by `aspect` times more across.
Image resampled(const Image &input, double scale, double aspect = 1)
{
    auto lanczos = Filter::make(QStringLiteral("CILanczosScaleTransform"));
    lanczos->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    lanczos->setValue(QStringLiteral("inputScale"), scale);
    lanczos->setValue(QStringLiteral("inputAspectRatio"), aspect);
    return lanczos->outputImage();
}

// Resampled with its edge pixels read beyond its edges, and cut to the resampled picture.
Image resampledWithEdges(const Image &input, double scale, double aspect = 1)
{
    return resampled(input.clampedToExtent(), scale, aspect).cropped(resampled(input, scale, aspect).extent());
}

struct Passes {
    int drawn = 0;
};

Passes passesDrawn(const Image &image, const QRectF &rect)
{
    Renderer renderer;
    QImage bitmap(rect.toAlignedRect().size(), QImage::Format_ARGB32_Premultiplied);
    renderer.renderInto(image.node(), rect.toAlignedRect(), bitmap);
    return {renderer.passCount()};
}

// Builds the recipe with the processor path on or off, as QUORVANTA_PROCESSOR_PATH chooses.
Image builtWith(bool processor, const std::function<Image()> &recipe)
{
    const imagingtest::PathChosen path(processor);
    return recipe();
}

}  // namespace

// Every recipe renders the same through the processor path as through the device, within the
// step the device's half floats allow: blurs narrow and wide (those from sigma 5 on run on a
// halved copy), of opaque and translucent pictures, at their transparent borders and with their
// edges repeated, 8-bit, 16-bit and float sources, over more than one tile. A wide blur of a
// picture the processor draws is halved, blurred and drawn back up with no device pass at all;
// one it sharpens keeps its size and place. Pictures resampled by the Lanczos window, shrunk
// and enlarged, stretched, with their edges repeated, far from the origin, 8-bit ones too, with no
// device pass; one whose pixels fall between texels is left to the device, which reads the
// nearest texel.
TEST(ProcessorPath, RendersAsTheDevicePathDoes)
{
    ASSERT_TRUE(deviceReady());
    const Image opaque = Image::fromBitmap(grainyStripes(1300, 700));
    const Image translucent = Image::fromBitmap(translucentStripes(700, 500));
    const Image sixteenBit = Image::fromBitmap(grainyStripes(600, 400).convertToFormat(QImage::Format_RGBA64));
    const Image floats = Image::fromBitmap(grainyStripes(600, 400).convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied));
    QTransform turn;
    turn.translate(300, 200).rotate(35).scale(1.3, 0.6).translate(-300, -200);
    enum class Drawn { OnTheDevice, WhollyOnTheProcessor };
    const struct {
        const char *name;
        std::function<Image()> recipe;
        QRectF rect;   // empty: the output's extent
        Drawn drawn = Drawn::WhollyOnTheProcessor;
    } cases[] = {
        {"opaque, sigma 0.6", [&] { return blurred(opaque, 0.6); }, {}},
        {"opaque, sigma 2.5", [&] { return blurred(opaque, 2.5); }, {}},
        {"opaque, sigma 6", [&] { return blurred(opaque, 6); }, {}},
        {"opaque, sigma 10, edges repeated", [&] { return blurred(opaque.clampedToExtent(), 10).cropped(opaque.extent()); }, {}},
        {"opaque, sigma 25, edges repeated", [&] { return blurred(opaque.clampedToExtent(), 25).cropped(opaque.extent()); }, {}},
        {"opaque, sigma 40", [&] { return blurred(opaque, 40); }, {}},
        // Narrow blurs of 8-bit translucent pixels, which the device reads a texel at a time.
        {"translucent, sigma 3", [&] { return blurred(translucent, 3); }, {}},
        {"translucent, sigma 0.7", [&] { return blurred(translucent, 0.7); }, {}},
        {"translucent repeated, sigma 1.5", [&] { return blurred(translucent.tiled(), 1.5).cropped(QRectF(-40, -30, 800, 600)); }, {}},
        {"translucent, sigma 12", [&] { return blurred(translucent, 12); }, {}},
        {"translucent, sigma 20, edges repeated",
         [&] { return blurred(translucent.clampedToExtent(), 20).cropped(QRectF(-40, -30, 800, 600)); }, {}},
        {"16-bit, sigma 4", [&] { return blurred(sixteenBit, 4); }, {}},
        {"16-bit, sigma 9", [&] { return blurred(sixteenBit, 9); }, {}},
        {"float, sigma 8", [&] { return blurred(floats, 8); }, {}},
        // Cut at fractional edges, which the device cuts partly.
        {"turned, sigma 5", [&] { return blurred(translucent.transformed(turn), 5); }, {}},
        {"turned a quarter and scaled, sigma 7",
         [&] { return blurred(translucent.transformed(QTransform().rotate(90).scale(1.5, 1.5)), 7); }, {}},
        {"blurred and composited over the picture",
         [&] { return blurred(translucent, 7).transformed(QTransform::fromTranslate(400, 100)).composited(opaque); }, {}},
        {"a part far from the origin", [&] { return blurred(opaque.clampedToExtent(), 9); }, QRectF(1100, 500, 300, 300)},
        {"sharpened, then blurred narrowly", [&] { return blurred(sharpened(opaque), 3); }, {}},
        // A sharpened picture is not halved on the processor: its mask reads it at its own size.
        {"sharpened, then blurred widely", [&] { return blurred(sharpened(opaque), 12); }, {}, Drawn::WhollyOnTheProcessor},
        {"placed, sharpened, then blurred widely",
         [&] { return blurred(sharpened(opaque.transformed(QTransform::fromScale(0.5, 0.5)).cropped(QRectF(50, 40, 400, 250))), 12); },
         {}, Drawn::WhollyOnTheProcessor},
        {"opaque shrunk a little, edges repeated", [&] { return resampledWithEdges(opaque, 0.83); }, {}},
        {"opaque shrunk three times, edges repeated", [&] { return resampledWithEdges(opaque, 1.0 / 3); }, {}},
        // 8-bit texels decoded as the device's texture unit decodes them, shrunk by any factor.
        {"opaque shrunk to 0.23", [&] { return resampled(opaque, 0.23); }, {}},
        {"opaque shrunk to 0.77", [&] { return resampled(opaque, 0.77); }, {}},
        {"translucent shrunk to 0.23", [&] { return resampled(translucent, 0.23); }, {}},
        {"translucent shrunk by half", [&] { return resampled(translucent, 0.5); }, {}},
        {"translucent shrunk to 0.77", [&] { return resampled(translucent, 0.77); }, {}},
        {"opaque shrunk by half, its rows read in bands", [&] { return resampled(opaque, 0.5); }, {}},
        {"opaque enlarged over two tiles", [&] { return resampled(opaque, 1.6); }, {}},
        {"translucent shrunk and stretched across", [&] { return resampled(translucent, 0.55, 1.4); }, {}},
        {"translucent enlarged down, shrunk across", [&] { return resampled(translucent, 1.3, 0.5); }, {}},
        {"float pixels shrunk", [&] { return resampled(floats, 0.7); }, {}},
        {"moved by whole pixels, shrunk", [&] { return resampled(translucent.transformed(QTransform::fromTranslate(-40, 17)), 0.6); }, {}},
        {"shrunk, a part far from the origin",
         [&] { return resampledWithEdges(opaque.transformed(QTransform::fromTranslate(4000, 3000)), 0.9); },
         QRectF(4400, 2900, 300, 200)},
        // A photo decoded smaller, drawn at the holder's size, cut to the holder and read with
        // its edges repeated, as a holder's photo is shrunk for the export.
        {"enlarged, cut, edges repeated, shrunk",
         [&] {
             const Image cut = opaque.transformed(QTransform::fromScale(8.0 / 3, 8.0 / 3)).cropped(QRectF(40, 30, 700, 500));
             return resampled(cut.clampedToExtent(), 0.23).cropped(resampled(cut, 0.23).extent());
         },
         {}},
        {"translucent cut, edges repeated, shrunk",
         [&] {
             const Image cut = translucent.cropped(QRectF(21, 13, 150, 110));
             return resampled(cut.clampedToExtent(), 0.77).cropped(resampled(cut, 0.77).extent());
         },
         {}},
        {"cut, moved by a fraction, edges repeated, shrunk",
         [&] {
             const Image cut = translucent.cropped(QRectF(21, 13, 150, 110)).transformed(QTransform::fromTranslate(10.5, 3.25));
             return resampled(cut.clampedToExtent(), 0.6).cropped(resampled(cut, 0.6).extent());
         },
         {},
         Drawn::OnTheDevice},
        {"moved by a fraction, shrunk", [&] { return resampled(translucent.transformed(QTransform::fromTranslate(10.5, 3.25)), 0.6); }, {},
         Drawn::OnTheDevice},
    };
    for (const auto &test : cases) {
        const Image device = builtWith(false, test.recipe);
        const Image processor = builtWith(true, test.recipe);
        EXPECT_EQ(processor.extent(), device.extent()) << test.name;
        const QRectF rect = test.rect.isEmpty() ? device.extent() : test.rect;
        // Each drawn with the path it was built for: the processor path also takes a whole recipe
        // off the device as it renders.
        QImage expected, actual;
        Passes devicePasses, processorPasses;
        {
            const imagingtest::PathChosen path(false);
            expected = Context().render(device, rect);
            devicePasses = passesDrawn(device, rect);
        }
        {
            const imagingtest::PathChosen path(true);
            actual = Context().render(processor, rect);
            processorPasses = passesDrawn(processor, rect);
        }
        ASSERT_FALSE(actual.isNull()) << test.name;
        EXPECT_LE(largestDifference(actual, expected), 1) << test.name;
        switch (test.drawn) {
        case Drawn::OnTheDevice:
            EXPECT_EQ(processorPasses.drawn, devicePasses.drawn) << test.name;
            break;
        case Drawn::WhollyOnTheProcessor:
            EXPECT_EQ(processorPasses.drawn, 0) << test.name;
            break;
        }
    }
}

namespace {

// The rectangle of the recipe built and rendered with the processor path on or off.
QImage renderedWith(bool processor, const std::function<Image()> &recipe, const QRectF &rect, int *passes)
{
    const imagingtest::PathChosen path(processor);
    const Image image = recipe();
    const QRectF area = rect.isEmpty() ? image.extent() : rect;
    Renderer renderer;
    QImage bitmap(area.toAlignedRect().size(), QImage::Format_ARGB32_Premultiplied);
    if (!renderer.renderInto(image.node(), area.toAlignedRect(), bitmap))
        bitmap = QImage();
    *passes = renderer.passCount();
    return bitmap;
}

}  // namespace

// Pictures read through flat maps and laid over one another are drawn on the processor, with no
// device pass, as the device draws them: at their own size, scaled down, turned, at their
// transparent borders, cut, translucent over opaque, float pictures, far from the origin.
TEST(ProcessorPath, WarpsAndCompositesAsTheDevicePathDoes)
{
    ASSERT_TRUE(deviceReady());
    const Image opaque = Image::fromBitmap(grainyStripes(900, 600));
    const Image translucent = Image::fromBitmap(translucentStripes(400, 300));
    const Image floats = Image::fromBitmap(translucentStripes(300, 200).convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied));
    QTransform turn;
    turn.translate(450, 300).rotate(-7).scale(1.1, 0.95).translate(-450, -300);
    QTransform steep;
    steep.translate(100, 50).rotate(63).scale(2.5, 0.4);
    const auto layered = [&](int count, double step) {
        Image result = opaque;
        for (int n = 0; n < count; ++n)
            result = translucent.transformed(QTransform::fromTranslate(n * 31 * step, 250 - n * 13 * step)).composited(result);
        return result;
    };
    const struct {
        const char *name;
        std::function<Image()> recipe;
        QRectF rect;   // empty: the output's extent
    } cases[] = {
        {"opaque at its own size", [&] { return opaque; }, {}},
        {"translucent at its own size", [&] { return translucent; }, {}},
        {"scaled down three times", [&] { return opaque.transformed(QTransform::fromScale(1.0 / 3, 1.0 / 3)); }, {}},
        {"scaled up", [&] { return translucent.transformed(QTransform::fromScale(2.3, 1.7)); }, {}},
        {"turned and cut to the picture", [&] { return opaque.transformed(turn).cropped(opaque.extent()); }, {}},
        {"translucent turned steeply over opaque", [&] { return translucent.transformed(steep).composited(opaque); }, {}},
        {"floats moved by a fraction", [&] { return floats.transformed(QTransform::fromTranslate(20.25, 10.5)).composited(opaque); }, {}},
        {"twelve layers at whole pixels", [&] { return layered(12, 1); }, {}},
        {"twelve layers at fractions", [&] { return layered(12, 1.37); }, {}},
        {"over a colour cut to a rectangle",
         [&] { return translucent.composited(Image::fromColour(QColor(30, 90, 200)).cropped(QRectF(50, 40, 300, 200))); }, {}},
        {"a part far from the origin", [&] { return opaque.transformed(turn).transformed(QTransform::fromTranslate(5000, 7000)); },
         QRectF(5300, 7200, 300, 300)},
    };
    for (const auto &test : cases) {
        int devicePasses = 0, processorPasses = 0;
        const QImage expected = renderedWith(false, test.recipe, test.rect, &devicePasses);
        const QImage actual = renderedWith(true, test.recipe, test.rect, &processorPasses);
        ASSERT_FALSE(expected.isNull()) << test.name;
        ASSERT_FALSE(actual.isNull()) << test.name;
        // The device holds the place of a read in an 8-bit texture to 1/256 of a texel and rounds
        // its maps in its own order: a few pixels where stripes meet may part by two levels.
        EXPECT_LE(largestDifference(actual, expected), 2) << test.name;
        EXPECT_LE(pixelsApart(actual, expected, 1), qint64(actual.width()) * actual.height() / 10000) << test.name;
        EXPECT_GT(devicePasses, 0) << test.name;
        EXPECT_EQ(processorPasses, 0) << test.name;
    }
}

namespace {

// In a process where no device can be opened (the EGL dispatcher finds no driver): exports the
// pictures laid over one another and turned, which the processor draws whole, then a routine
// with no processor version, which needs the device, over a file already there. Exits 0 when the
// first are written, the routine's render fails as every render without a device does, leaving
// the file there as it was, and no device was to be had.
[[noreturn]] void exportWithNoDeviceToBeHad()
{
    qputenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no-driver.json");
    qputenv("QUORVANTA_PROCESSOR_PATH", "1");
    const Image opaque = Image::fromBitmap(grainyStripes(900, 600));
    const Image translucent = Image::fromBitmap(translucentStripes(400, 300));
    QTransform turn;
    turn.translate(450, 300).rotate(-7).scale(1.1, 0.95).translate(-450, -300);
    const Image layered = translucent.transformed(QTransform::fromTranslate(110, 45))
                              .composited(translucent.composited(opaque.transformed(turn).cropped(opaque.extent())));
    const auto dimming =
        Kernel::compileShipped(QStringLiteral("kernel vec4 dimmed(sampler s) { return 0.5 * sample(s, destCoord()); }"));
    bool flatWritten = false, dimmedWritten = false, earlierKept = false;
    {
        const QTemporaryDir folder;
        flatWritten = Context().write(layered, opaque.extent(), folder.filePath(QStringLiteral("flat.tif")))
                      && !Context().render(layered, opaque.extent()).isNull();
        const QString dimmedPath = folder.filePath(QStringLiteral("dimmed.tif"));
        QFile earlier(dimmedPath);
        earlier.open(QIODevice::WriteOnly);
        earlier.write("an earlier export");
        earlier.close();
        dimmedWritten = !dimming.empty()
                        && Context().write(dimming.front()->apply(translucent.extent(), {Sampler(translucent)}),
                                           translucent.extent(), dimmedPath);
        earlier.open(QIODevice::ReadOnly);
        earlierKept = earlier.readAll() == "an earlier export";
    }
    const bool deviceOpened = platform::gpu::Device::shared() != nullptr;
    std::fprintf(stderr, "flat %d, dimmed %d, earlier file kept %d, device %d\n", flatWritten, dimmedWritten, earlierKept,
                 deviceOpened);
    std::exit(flatWritten && !dimmedWritten && earlierKept && !deviceOpened ? 0 : 1);
}

}  // namespace

// An export the processor draws whole neither opens the device nor waits for it: it is written
// where no device can be had at all, while one that needs the device fails as before.
TEST(ProcessorPath, ExportsDrawnWhollyOnTheProcessorOpenNoDevice)
{
    // A fresh process, whose device nothing has asked for yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exportWithNoDeviceToBeHad(), testing::ExitedWithCode(0), "flat 1, dimmed 0, earlier file kept 1, device 0");
}

// Where the path is chosen, or the machine has no GPU, whether the processor draws is known
// without opening the device, which the program then does not open as it starts; elsewhere only
// the device, once opened, can tell.
TEST(ProcessorPath, IsKnownWithoutOpeningTheDeviceWhereChosenOrWithoutAGpu)
{
    {
        const imagingtest::PathChosen path(true);
        EXPECT_EQ(ProcessorPath::inUseWithoutOpeningDevice(), std::optional(true));
    }
    {
        const imagingtest::PathChosen path(false);
        EXPECT_EQ(ProcessorPath::inUseWithoutOpeningDevice(), std::optional(false));
    }
    const QByteArray chosen = qgetenv("QUORVANTA_PROCESSOR_PATH");
    qunsetenv("QUORVANTA_PROCESSOR_PATH");
    const std::optional<bool> unchosen = ProcessorPath::inUseWithoutOpeningDevice();
    if (!chosen.isEmpty())
        qputenv("QUORVANTA_PROCESSOR_PATH", chosen);
    EXPECT_EQ(unchosen, platform::gpu::Device::softwareOnly() ? std::optional(true) : std::nullopt);
}
