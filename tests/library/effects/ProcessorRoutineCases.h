#pragma once

#include "library/filters/VXFilter.h"

#include "FilterRendering.h"
#include "support/ProcessorKernelCheck.h"

#include "platform/imaging/Kernel.h"
#include "platform/imaging/ProcessorKernel.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <vector>

// Tables of kernel routine calls, each run on the device and by the routine's processor version.
namespace routinecases {

using imagingtest::RoutineCase;

// The routine as the filter of that name loads it.
inline std::shared_ptr<const platform::imaging::Kernel> kernelOf(const char *text, const char *routine)
{
    const auto filter = std::dynamic_pointer_cast<VXFilter>(VXFilter::instanceOfClass(QString::fromLatin1(text)));
    if (!filter)
        return nullptr;
    // A text of one routine is asked for it without its name, as its filter does.
    return filter->kernelNames().size() == 1 ? filter->kernel() : filter->kernelWithName(QString::fromLatin1(routine));
}

// Every case of the table, with the routine of the kernel text its filter loads, gives the
// device's pixels within one 8-bit level.
inline void expectEveryCaseMatches(const char *text, const std::vector<RoutineCase> &cases)
{
    for (const RoutineCase &row : cases) {
        SCOPED_TRACE(testing::Message() << text << " " << row.routine << ": " << row.what);
        const auto kernel = kernelOf(text, row.routine);
        ASSERT_TRUE(kernel);
        const auto routine = platform::imaging::ProcessorKernels::find(QString::fromLatin1(text), QString::fromLatin1(row.routine));
        EXPECT_TRUE(imagingtest::processorMatchesDevice(*kernel, routine, row.arguments, row.rect, 1));
    }
}

// Every hue across, from pale to full and dark to bright down; the lower rows half covered and
// fading out to the left, the bottom left corner bare. 8-bit, premultiplied, like a decoded photo.
inline platform::imaging::Image colourfulPicture(int width = 36, int height = 28)
{
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const double across = (column + 0.5) / width, down = (row + 0.5) / height;
            double alpha = 1;
            if (row >= height / 2)
                alpha = row >= 3 * height / 4 ? std::clamp(across * 1.6 - 0.3, 0.0, 1.0) : 0.55;
            const QColor colour = QColor::fromHsvF(float(across), float(std::min(1.0, 0.2 + 1.6 * down)),
                                                   float(std::min(1.0, 1.3 - down)), float(alpha));
            bitmap.setPixel(column, row, qPremultiply(colour.rgba()));
        }
    }
    return platform::imaging::Image::fromBitmap(bitmap);
}

}  // namespace routinecases
