/*
 * Goes through a table of filter class names, makes each filter by name and checks the kernel
 * names it reports and that those kernels can be fetched. Filters with one kernel are asked for it
 * without a name, those with several by name, and those with none just have their empty list
 * compared.
 */
#include "library/filters/VXFilter.h"

#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

using platform::foundation::LogCapture;

// Every library filter is made by its class name, and its kernel text compiles into the
// routines its outputs ask for; a single kernel is fetched without a message.
TEST(LibraryFilterKernels, EveryClassIsMadeByNameWithItsKernels)
{
    struct Case {
        const char *className;
        QStringList kernels;   // empty: no kernel text of its own
    };
    const QStringList blendModes = {"sourceOver", "colorBlend", "luminosityBlend", "multiply", "colorBurn", "linearBurn",
                                    "negativeMultiply", "colorDodge", "linearDodge", "overlay", "softLight", "hardLight",
                                    "vividLight", "linearLight", "hardMix", "blend"};
    const Case cases[] = {
        {"VXAdjustableBlendFilter", blendModes},
        {"VXDimmedBWFilter", {"dimmedBlackAndWhite"}},
        {"VXRotateColorFilter", {"rotateHue"}},
        {"VXKeepColorFilter", {"keepHue"}},
        {"VXReplaceColorFilter", {"replaceHue"}},
        {"VXColorMultiplyFilter", {"multiplyByColour"}},
        {"VXSRGBConversionFilter", {"sRGB2RGBAlpha", "RGB2sRGBAlpha"}},
        {"VXImageOverlayFilter", {"overlayPattern"}},
        {"VXCombineFilter", {"sourceOver", "multiply", "negativeMultiply"}},
        {"VXCombineMaskFilter", {"combineMasks"}},
        {"VXBlendWithMaskFilter", {"blendWithMask"}},
        {"VXGaussianBlurFilter", {}},
        {"VXAffineTransformFilter", {"placeInRectangle"}},
        {"VXSimpleShadowFilter", {"silhouette"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        const auto made = std::dynamic_pointer_cast<VXFilter>(VXFilter::instanceOfClass(QString::fromLatin1(c.className)));
        // A null pointer ends the whole test here, so the rows after it are not run.
        ASSERT_TRUE(made);
        EXPECT_EQ(made->name(), QString::fromLatin1(c.className));
        // List equality includes order, so the names in the table must stand in the order the
        // filter reports them.
        EXPECT_EQ(made->kernelNames(), c.kernels);
        if (c.kernels.size() == 1) {
            // The capture is in place before the kernel is fetched, so a message logged meanwhile
            // is caught and fails the row.
            LogCapture log;
            EXPECT_TRUE(made->kernel());
            EXPECT_TRUE(log.lines().isEmpty());
        }
        for (const QString &name : c.kernels) {
            if (c.kernels.size() > 1) {
                EXPECT_TRUE(made->kernelWithName(name));
            }
        }
    }
}
