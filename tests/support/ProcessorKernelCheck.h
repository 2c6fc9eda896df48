#pragma once

#include <gtest/gtest.h>

#include "platform/imaging/PixelChecks.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/Kernel.h"
#include "platform/imaging/ProcessorKernel.h"
#include "platform/imaging/ProcessorRead.h"
#include "platform/imaging/WorkingColour.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace imagingtest {

// A working-space channel (linear, premultiplied by alpha) as the 8-bit level of its encoded value.
inline int encodedLevel(float channel, float alpha)
{
    if (alpha <= 0.0f)
        return 0;
    const float value = std::clamp(channel / alpha, 0.0f, 1.0f);
    const float encoded = value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
    return int(std::lround(encoded * std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

// The bitmap as working-space floats, as the intermediate images of a chain are.
inline platform::imaging::Image floatPicture(const QImage &bitmap)
{
    return platform::imaging::Image::fromBitmap(bitmap.convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied));
}

// One row of a table of routines checked against their device passes: which routine, what the
// row shows, the arguments and the rectangle computed.
struct RoutineCase {
    const char *routine;
    const char *what;
    QList<platform::imaging::Kernel::Argument> arguments;
    QRect rect;
};

// The kernel routine run over `rect` (working space) with the arguments, once as the device's pass
// and once through its processor version: succeeds where no channel of any pixel, encoded to 8 bits
// and premultiplied, differs by more than `levels`. Each image argument is read over its whole
// extent where it is finite, and `margin` pixels around the rectangle where it is endless, as the
// whole-recipe evaluation reads it (see ProcessorRead).
inline ::testing::AssertionResult processorMatchesDevice(const platform::imaging::Kernel &kernel,
                                                         platform::imaging::ProcessorRoutine routine,
                                                         const QList<platform::imaging::Kernel::Argument> &arguments,
                                                         const QRect &rect, int levels = 1, int margin = 64)
{
    using namespace platform::imaging;
    if (!routine)
        return ::testing::AssertionFailure() << kernel.name().toStdString() << " has no processor version";
    // Everything drawn by the device: with the processor path in use, the render would work the
    // routine out on the processor too and compare it with itself, and the inputs the routine is
    // given would not be the ones the device's pass reads.
    const PathChosen path(false);
    const Context context;
    const QImage device = context.renderFloat(kernel.apply(QRectF(rect), arguments), QRectF(rect));
    if (device.isNull())
        return ::testing::AssertionFailure() << "the device rendered nothing";

    // The images as floats, rows from the lowest, kept while the call reads them.
    std::vector<std::vector<float>> pictures;
    ProcessorKernelCall call;
    for (const Kernel::Argument &argument : arguments) {
        if (const auto *sampler = std::get_if<Sampler>(&argument)) {
            const Image image = sampler->effectiveImage();
            const QRect around = extent::integral(extent::outset(QRectF(rect), margin, margin));
            // Read as the pass reads it, through the maps, clamps and repetitions above the pixels
            // beneath them, which the device draws.
            const ProcessorRead read = ProcessorRead::of(
                image.node(), extent::isInfinite(image.extent()) ? around : extent::integral(image.extent()));
            const QRect region = read.source() ? read.sourceRegion() : QRect();
            std::vector<float> pixels(size_t(region.width()) * size_t(region.height()) * 4);
            if (!region.isEmpty()) {
                const QImage floats = context.renderFloat(Image(read.source()), QRectF(region))
                                          .convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied);
                for (int row = 0; row < region.height(); ++row) {
                    const auto *line = reinterpret_cast<const float *>(floats.constScanLine(region.height() - 1 - row));
                    std::copy(line, line + region.width() * 4, pixels.begin() + qsizetype(row) * region.width() * 4);
                }
            }
            pictures.push_back(std::move(pixels));
            call.samplers.push_back(read.sampler(region.isEmpty() ? nullptr : pictures.back().data(), region, sampler->extent(),
                                                 sampler->options().filter == SamplerOptions::Filter::Nearest));
        } else if (const auto *number = std::get_if<double>(&argument)) {
            call.values.emplace_back(float(*number), 0.0f, 0.0f, 0.0f);
        } else if (const auto *pair = std::get_if<QVector2D>(&argument)) {
            call.values.emplace_back(pair->x(), pair->y(), 0.0f, 0.0f);
        } else if (const auto *triple = std::get_if<QVector3D>(&argument)) {
            call.values.emplace_back(triple->x(), triple->y(), triple->z(), 0.0f);
        } else if (const auto *quadruple = std::get_if<QVector4D>(&argument)) {
            call.values.push_back(*quadruple);
        } else if (const auto *colour = std::get_if<QColor>(&argument)) {
            call.values.push_back(colour::working(*colour));
        }
    }
    std::vector<float> out(size_t(rect.width()) * size_t(rect.height()) * 4);
    call.rect = rect;
    call.out = out.data();
    routine(call);

    int largest = 0;
    QPoint where;
    for (int row = 0; row < rect.height(); ++row) {
        const auto *line = reinterpret_cast<const float *>(device.constScanLine(rect.height() - 1 - row));
        const float *made = out.data() + qsizetype(row) * rect.width() * 4;
        for (int column = 0; column < rect.width(); ++column) {
            const float *a = line + column * 4, *b = made + column * 4;
            for (int channel = 0; channel < 4; ++channel) {
                const int first = channel == 3 ? int(std::lround(std::clamp(a[3], 0.0f, 1.0f) * 255)) : encodedLevel(a[channel], a[3]);
                const int second = channel == 3 ? int(std::lround(std::clamp(b[3], 0.0f, 1.0f) * 255)) : encodedLevel(b[channel], b[3]);
                if (std::abs(first - second) > largest) {
                    largest = std::abs(first - second);
                    where = QPoint(rect.left() + column, rect.top() + row);
                }
            }
        }
    }
    if (largest > levels)
        return ::testing::AssertionFailure() << kernel.name().toStdString() << ": " << largest
                                             << " levels apart at working-space pixel (" << where.x() << ", " << where.y() << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace imagingtest
