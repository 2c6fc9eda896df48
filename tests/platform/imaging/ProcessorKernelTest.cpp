#include "PixelChecks.h"
#include "support/ProcessorKernelCheck.h"

#include "platform/imaging/Kernel.h"
#include "platform/imaging/ProcessorKernel.h"
#include "platform/imaging/ProcessorShading.h"

#include <gtest/gtest.h>

using namespace platform::imaging;

namespace {

// Reads its image moved by d, as the device's routine below does.
void shifted(const ProcessorKernelCall &call)
{
    const QVector4D d = call.values[0];
    shading::forEachPixel(call, [&](const QVector2D &p) { return call.samplers[0].sample(p.x() + d.x(), p.y() + d.y()); });
}

}  // namespace

// An image read by a processor routine gives what the device's pass reads at the same points:
// between texel centres, across the image's edges where it fades out over half a texel, and
// far beyond them; linear and nearest (never exactly between two texels, where the device may
// take either).
TEST(ProcessorKernel, AnImageReadsAsTheDevicesPassReadsIt)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    auto kernels = Kernel::compile(QStringLiteral("kernel vec4 shifted(sampler s, vec2 d) { return sample(s, destCoord() + d); }"));
    ASSERT_EQ(kernels.size(), 1u);
    ProcessorKernels::add(QStringLiteral("test"), QStringLiteral("shifted"), shifted);
    const ProcessorRoutine routine = ProcessorKernels::find(QStringLiteral("test"), QStringLiteral("shifted"));
    ASSERT_EQ(routine, &shifted);
    EXPECT_EQ(ProcessorKernels::find(QStringLiteral("other"), QStringLiteral("shifted")), nullptr);

    const Image stripes = Image::fromBitmap(imagingtest::grainyStripes(40, 30));
    const QVector2D shifts[] = {{0, 0}, {0.25f, 0.4f}, {-0.7f, 0.3f}, {3.6f, -2.25f}, {-12.4f, 7.9f}};
    for (const SamplerOptions::Filter filter : {SamplerOptions::Filter::Linear, SamplerOptions::Filter::Nearest}) {
        SamplerOptions options;
        options.filter = filter;
        for (const QVector2D &shift : shifts) {
            SCOPED_TRACE(testing::Message() << "shift " << shift.x() << ", " << shift.y() << (filter == SamplerOptions::Filter::Nearest ? " nearest" : " linear"));
            EXPECT_TRUE(imagingtest::processorMatchesDevice(*kernels[0], routine, {Sampler(stripes, options), shift},
                                                            QRect(-6, -5, 52, 40)));
        }
    }
}
