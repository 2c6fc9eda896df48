/*
 * Compiles short kernel texts, applies the routines to a rectangle with arguments, and checks the
 * messages, logged warnings or rendered pixels that come back. The path is the same throughout:
 * Kernel::compile gives kernels in the order of the text, apply joins one with its arguments into
 * an Image, and a Context renders that Image into a bitmap. Float renders are compared within
 * 1e-3, most 8-bit ones through nearPixel. One test also depends on state shared by the process:
 * the registered processor routines, the environment variable that picks the path, and the
 * device's count of uses.
 */
#include "PixelChecks.h"

#include "platform/foundation/LogCapture.h"
#include "platform/imaging/Context.h"
#include "platform/gpu/Device.h"
#include "platform/imaging/Kernel.h"
#include "platform/imaging/ProcessorKernel.h"
#include "platform/imaging/WorkingColour.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <mutex>

using namespace platform::imaging;
using imagingtest::nearPixel;

namespace {

// A wrong count is recorded as a failure but does not stop the test, and an empty result gives
// null, so callers assert the pointer before using it.
std::shared_ptr<const Kernel> only(const QString &text)
{
    QString message;
    auto kernels = Kernel::compile(text, &message);
    EXPECT_EQ(kernels.size(), 1u) << message.toStdString();
    return kernels.empty() ? nullptr : kernels.front();
}

}  // namespace

TEST(Kernel, TextWithSeveralRoutinesAndHelpersCompilesEachByName)
{
    // Both comments contain "kernel vec4", and the helpers are functions without the keyword, so
    // only halve and fill may be counted. Each calls a helper, which must therefore still be
    // compiled along with it.
    const QString text = QStringLiteral(R"(
        // kernel vec4 commentedOut(sampler s) is not a routine
        float halfOf(float x) { return x * 0.5; }
        vec4 darker(sampler s) { return sample(s, samplerCoord(s)) * 0.5; }
        kernel vec4 halve(sampler src) { return darker(src); }
        /* kernel vec4 neither(float x) */
        kernel vec4 fill(color tint, float amount) { return tint * halfOf(amount); }
    )");
    QString message;
    const auto kernels = Kernel::compile(text, &message);
    ASSERT_EQ(kernels.size(), 2u) << message.toStdString();
    EXPECT_EQ(kernels[0]->name(), QStringLiteral("halve"));
    EXPECT_EQ(kernels[1]->name(), QStringLiteral("fill"));
    ASSERT_EQ(kernels[1]->parameters().size(), 2);
    EXPECT_EQ(kernels[1]->parameters()[0].type, Kernel::Parameter::Type::Colour);
    EXPECT_EQ(kernels[1]->parameters()[1].name, QStringLiteral("amount"));
}

TEST(Kernel, FaultyTextsFailWithAMessage)
{
    struct Case {
        const char *text;
        const char *messagePart;
    };
    // In the first text the undefined name stands on the third line, so the message must count
    // lines from the start of the caller's text, whatever is compiled around it.
    const Case cases[] = {
        {"kernel vec4 broken(sampler s)\n{\n    return undefinedThing;\n}\n", "3"},   // the compiler's line
        {"float helper() { return 1.0; }", "no kernel routine"},
        {"kernel float wrong(sampler s) { return 1.0; }", "must return vec4"},
        {"kernel vec4 odd(mat2 m) { return vec4(0.0); }", "mat2 m"},
    };
    for (const Case &test : cases) {
        QString message;
        EXPECT_TRUE(Kernel::compile(QString::fromLatin1(test.text), &message).empty()) << test.text;
        EXPECT_TRUE(message.contains(QLatin1String(test.messagePart))) << message.toStdString();
    }
}

// Where the processor path is in use, a named text whose every routine has a processor version is
// read without the device; a text with a routine the processor cannot draw, a text without a
// name, or the device's path still compile it there.
TEST(Kernel, TextsTheProcessorDrawsAreCheckedWithoutTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    // Fills four floats for each pixel of the call's rectangle. The width is widened first so that
    // the product is not computed in int. The kernels are only compiled here, never applied, so
    // what it draws does not matter.
    const auto clear = [](const platform::imaging::ProcessorKernelCall &call) {
        std::fill(call.out, call.out + qsizetype(call.rect.width()) * call.rect.height() * 4, 0.0f);
    };
    // Routines are registered under the text's name and their own. None is registered for third,
    // which is what sends the second case to the device.
    ProcessorKernels::add(QStringLiteral("KernelTestText"), QStringLiteral("first"), clear);
    ProcessorKernels::add(QStringLiteral("KernelTestText"), QStringLiteral("second"), clear);
    const QString both = QStringLiteral("kernel vec4 first(sampler s) { return sample(s, destCoord()); }\n"
                                        "kernel vec4 second(float a) { return vec4(a); }\n");
    const QString withThird = both + QStringLiteral("kernel vec4 third(float a) { return vec4(a * 0.5); }\n");
    struct Case {
        const char *what;
        bool processor;
        QString text;
        QString name;
        bool deviceUsed;
    };
    const Case cases[] = {
        {"every routine drawn by the processor", true, both, QStringLiteral("KernelTestText"), false},
        {"a routine the processor cannot draw", true, withThird, QStringLiteral("KernelTestText"), true},
        {"a text without a name", true, both, QString(), true},
        {"the device's path", false, both, QStringLiteral("KernelTestText"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Has to live until the end of the loop body, since it sets the path for the compile below
        // and restores the earlier choice when destroyed.
        const imagingtest::PathChosen path(c.processor);
        // Only the growth of the count tells anything: deviceReady and earlier cases may have
        // raised it already.
        const qint64 before = platform::gpu::Device::usesSoFar();
        QString message;
        const auto kernels = Kernel::compile(c.text, &message, c.name);
        EXPECT_EQ(kernels.size(), size_t(c.text.count(QStringLiteral("kernel vec4")))) << message.toStdString();
        EXPECT_EQ(platform::gpu::Device::usesSoFar() > before, c.deviceUsed);
    }
}

TEST(Kernel, GeneratorSeesDestinationCoordinatesWithYUp)
{
    auto kernel = only(QStringLiteral(
        "kernel vec4 ramp(float scale) { vec2 p = destCoord(); return vec4(p.x * scale, p.y * scale, 0.0, 1.0); }"));
    ASSERT_TRUE(kernel);
    const QImage rendered = Context().renderFloat(kernel->apply(QRectF(0, 0, 4, 2), {0.1}), QRectF(0, 0, 4, 2));
    // Rows count from the top and a pixel is four floats, so pixel(3, 0) starts 12 floats into the
    // top row. With y up, that row has the larger y.
    auto pixel = [&](int column, int row) { return reinterpret_cast<const float *>(rendered.constScanLine(row)) + 4 * column; };
    EXPECT_NEAR(pixel(0, 1)[0], 0.05, 1e-3);   // bottom left: centre (0.5, 0.5)
    EXPECT_NEAR(pixel(0, 1)[1], 0.05, 1e-3);
    EXPECT_NEAR(pixel(3, 0)[0], 0.35, 1e-3);   // top right: centre (3.5, 1.5)
    EXPECT_NEAR(pixel(3, 0)[1], 0.15, 1e-3);
}

TEST(Kernel, ColourArgumentsAreLinearisedAndVectorsAreNot)
{
    // Both renders get the same arguments and differ only in which, so a difference between them
    // comes from how the colour and the vector were passed on.
    auto kernel = only(QStringLiteral("kernel vec4 pick(color c, vec4 v, float which) { return which > 0.5 ? c : v; }"));
    ASSERT_TRUE(kernel);
    const QColor grey(128, 128, 128);
    const QVector4D vector(0.5f, 0.5f, 0.5f, 1.0f);
    const QImage fromColour = Context().renderFloat(kernel->apply(QRectF(0, 0, 1, 1), {grey, vector, 1.0}), QRectF(0, 0, 1, 1));
    const QImage fromVector = Context().renderFloat(kernel->apply(QRectF(0, 0, 1, 1), {grey, vector, 0.0}), QRectF(0, 0, 1, 1));
    // 128 / 255 is about 0.502 in sRGB and about 0.216 in linear light, far enough from the
    // vector's untouched 0.5 to tell the two apart.
    EXPECT_NEAR(reinterpret_cast<const float *>(fromColour.constScanLine(0))[0], colour::linearFromSrgb(128 / 255.0), 1e-3);
    EXPECT_NEAR(reinterpret_cast<const float *>(fromVector.constScanLine(0))[0], 0.5, 1e-3);
}

TEST(Kernel, WrongArgumentsGiveNoImageAndAWarning)
{
    auto kernel = only(QStringLiteral("kernel vec4 tint(sampler s, float k) { return sample(s, destCoord()) * k; }"));
    ASSERT_TRUE(kernel);
    const Image picture = Image::fromBitmap(imagingtest::gradientBitmap(2, 2));
    // Begins after the compile and the picture, so that the count below covers the refused calls
    // alone: one argument too few, the two in the wrong order, and a sampler of a null image.
    platform::foundation::LogCapture log;
    EXPECT_TRUE(kernel->apply(QRectF(0, 0, 2, 2), {Sampler(picture)}).isNull());
    EXPECT_TRUE(kernel->apply(QRectF(0, 0, 2, 2), {1.0, Sampler(picture)}).isNull());
    EXPECT_TRUE(kernel->apply(QRectF(0, 0, 2, 2), {Sampler(Image()), 1.0}).isNull());
    EXPECT_EQ(log.lines().size(), 3);
    // The same kernel accepts proper arguments, so the refusals above were due to the arguments.
    // It follows the count, which it therefore cannot change.
    EXPECT_FALSE(kernel->apply(QRectF(0, 0, 2, 2), {Sampler(picture), 1.0}).isNull());
}

TEST(Kernel, RegionOfInterestCallbackDecidesWhatIsRead)
{
    // Reads ten pixels to the right: without the callback the pixels there were never made.
    auto kernel = only(QStringLiteral("kernel vec4 shifted(sampler s) { return sample(s, destCoord() + vec2(10.0, 0.0)); }"));
    ASSERT_TRUE(kernel);
    const QImage bitmap = imagingtest::gradientBitmap(20, 1);
    // A fresh recipe each time: one held elsewhere too would be made whole, whatever was asked.
    auto picture = [&] { return Image::fromBitmap(bitmap); };
    std::mutex mutex;
    QList<std::pair<int, QRectF>> asked;
    Kernel::ApplyOptions options;
    // Answers with the part of the sampler needed for a destination: x from 0 to 4 becomes 10 to
    // 14, matching the routine's own offset. The lock keeps the list whole should the callback run
    // on another thread.
    options.regionOfInterest = [&](int sampler, const QRectF &destination) {
        std::lock_guard lock(mutex);
        asked.append({sampler, destination});
        return destination.translated(10, 0);
    };
    const QImage rendered = Context().render(kernel->apply(QRectF(0, 0, 4, 1), {Sampler(picture())}, options), QRectF(0, 0, 4, 1));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, 0);
    EXPECT_EQ(asked[0].second, QRectF(0, 0, 4, 1));
    for (int column = 0; column < 4; ++column)
        EXPECT_TRUE(nearPixel(rendered.pixel(column, 0), bitmap.pixel(column + 10, 0))) << column;

    const Image unguided = kernel->apply(QRectF(0, 0, 4, 1), {Sampler(picture())});
    const QImage withoutCallback = Context().render(unguided, QRectF(0, 0, 4, 1));
    // The bitmap is opaque, so an alpha of 0 can only mean that its pixels were not there to be
    // read.
    EXPECT_EQ(qAlpha(withoutCallback.pixel(0, 0)), 0);
}

TEST(Kernel, DomainOfDefinitionAndSamplerOptions)
{
    auto kernel = only(QStringLiteral(
        "kernel vec4 look(sampler s, vec2 offset) { return sample(s, destCoord() + offset); }\n"));
    ASSERT_TRUE(kernel);
    const QImage bitmap = imagingtest::gradientBitmap(4, 1);
    const Image picture = Image::fromBitmap(bitmap);

    Kernel::ApplyOptions domain;
    domain.domain = QRectF(1, 0, 2, 1);
    const Image limited = kernel->apply(QRectF(0, 0, 4, 1), {Sampler(picture), QVector2D(0, 0)}, domain);
    EXPECT_EQ(limited.extent(), QRectF(1, 0, 2, 1));
    // Rendered wider than the domain, so that column 0 lies outside it and must come out wholly
    // clear.
    const QImage inDomain = Context().render(limited, QRectF(0, 0, 4, 1));
    EXPECT_EQ(inDomain.pixel(0, 0), 0u);
    EXPECT_TRUE(nearPixel(inDomain.pixel(1, 0), bitmap.pixel(1, 0)));

    // Clamped reads beyond the edge give the edge pixel; nearest reads take one whole pixel.
    SamplerOptions clampNearest;
    clampNearest.wrap = SamplerOptions::Wrap::Clamp;
    clampNearest.filter = SamplerOptions::Filter::Nearest;
    // Column 0 reads at 0.5 + 2.3 = 2.8, inside texel 2, where a linear read would mix in texel 3.
    // Column 3 reads at 5.8, beyond the width of 4, and is clamped to texel 3.
    const QImage clamped = Context().render(
        kernel->apply(QRectF(0, 0, 4, 1), {Sampler(picture, clampNearest), QVector2D(2.3f, 0)}), QRectF(0, 0, 4, 1));
    EXPECT_TRUE(nearPixel(clamped.pixel(0, 0), bitmap.pixel(2, 0)));
    EXPECT_TRUE(nearPixel(clamped.pixel(3, 0), bitmap.pixel(3, 0)));
}

TEST(Kernel, SamplerExtentAndTransform)
{
    auto kernel = only(QStringLiteral("kernel vec4 extentOf(sampler s) { return samplerExtent(s) / 100.0; }"));
    ASSERT_TRUE(kernel);
    SamplerOptions moved;
    moved.transform = QTransform::fromTranslate(5, 7);
    const Image picture = Image::fromBitmap(imagingtest::gradientBitmap(20, 10));
    // The extent is origin then size, after the transform: a 20 by 10 picture moved by (5, 7)
    // gives (5, 7, 20, 10) / 100. Blue exceeds alpha here, so the four numbers must come back as
    // written, not limited as a premultiplied colour would be.
    const QImage rendered = Context().renderFloat(kernel->apply(QRectF(0, 0, 1, 1), {Sampler(picture, moved)}), QRectF(0, 0, 1, 1));
    const float *pixel = reinterpret_cast<const float *>(rendered.constScanLine(0));
    EXPECT_NEAR(pixel[0], 0.05, 1e-3);
    EXPECT_NEAR(pixel[1], 0.07, 1e-3);
    EXPECT_NEAR(pixel[2], 0.20, 1e-3);
    EXPECT_NEAR(pixel[3], 0.10, 1e-3);
}

TEST(Kernel, RecipesRenderFromSeveralThreadsAtOnce)
{
    auto kernel = only(QStringLiteral("kernel vec4 invert(sampler s) { vec4 c = sample(s, destCoord()); return vec4(c.a - c.rgb, c.a); }"));
    ASSERT_TRUE(kernel);
    const QImage bitmap = imagingtest::gradientBitmap(300, 200);
    const Image inverted = kernel->apply(QRectF(0, 0, 300, 200), {Sampler(Image::fromBitmap(bitmap))});
    // Rendered once before any thread starts, as the reference. The comparison below is exact,
    // with no tolerance.
    const QImage expected = Context().render(inverted, inverted.extent());
    std::atomic<int> matching{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int index = 0; index < 4; ++index) {
        // The lambda holds the locals by reference, so they must outlive the threads. Each round
        // makes its own Context; the recipe is what the threads share.
        threads.emplace_back(QThread::create([&] {
            for (int round = 0; round < 5; ++round) {
                if (Context().render(inverted, inverted.extent()) == expected)
                    ++matching;
            }
        }));
        threads.back()->start();
    }
    // All must finish before the count is read and before the QThread objects are destroyed, which
    // Qt does not allow while they run.
    for (auto &thread : threads)
        thread->wait();
    // Four threads of five rounds each.
    EXPECT_EQ(matching.load(), 20);
}
