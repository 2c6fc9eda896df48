#include "library/browsers/VXScroller.h"
#include "library/controls/VXAlphaColorWell.h"
#include "library/controls/VXClassicGradientPicker.h"
#include "library/controls/VXLineView.h"
#include "library/controls/VXResizeView.h"
#include "library/controls/VXRotationView.h"
#include "library/controls/VXSimpleColorWell.h"
#include "library/controls/VXSlider.h"
#include "library/controls/VXSliderCell.h"
#include "library/interface/VXTranslatingSegmentedControl.h"
#include "library/panels/InterfaceKitClasses.h"
#include "library/views/VXBoxView.h"
#include "library/views/VXColorView.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::appkit::InterfaceLoader;

TEST(InterfaceKitFile, AFilePlacingEachControlLoads)
{
    platform::controls::registerControlClasses();
    platform::controls::registerContainerClasses();
    registerInterfaceKitClasses();
    InterfaceLoader loader;
    std::unique_ptr<QWidget> root(loader.loadFile(testsupport::testDataPath(QStringLiteral("InterfaceKitControls.ui"))));
    ASSERT_TRUE(root);

    auto *frame = InterfaceLoader::outlet<VXResizeView>(root.get(), QStringLiteral("resizeFrame"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->allowedSides(), 40u);
    EXPECT_EQ(frame->tabWidth(), 60);
    auto *ring = InterfaceLoader::outlet<VXRotationView>(root.get(), QStringLiteral("ring"));
    ASSERT_TRUE(ring);
    EXPECT_DOUBLE_EQ(ring->radius(), 55 * 0.8);
    EXPECT_TRUE(InterfaceLoader::outlet<VXLineView>(root.get(), QStringLiteral("guides")));
    EXPECT_TRUE(InterfaceLoader::outlet<VXClassicGradientPicker>(root.get(), QStringLiteral("gradientEditor")));
    auto *slider = InterfaceLoader::outlet<VXSlider>(root.get(), QStringLiteral("strength"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->sliderCurve(), 3);
    EXPECT_EQ(slider->cell()->limitVisuals(), 4);
    EXPECT_EQ(slider->cell()->cornerRadius(), 4) << "cells from a file are rounded";
    EXPECT_EQ(slider->cell()->insets(), QMarginsF(2, 3, 4, 1));
    EXPECT_TRUE(InterfaceLoader::outlet<VXScroller>(root.get(), QStringLiteral("scroller"))->lightKnob());
    EXPECT_TRUE(InterfaceLoader::outlet<VXAlphaColorWell>(root.get(), QStringLiteral("alphaWell"))->supportsAlpha());
    EXPECT_TRUE(InterfaceLoader::outlet<VXSimpleColorWell>(root.get(), QStringLiteral("simpleWell")));
    auto *separator = InterfaceLoader::outlet<VXColorView>(root.get(), QStringLiteral("separator"));
    ASSERT_TRUE(separator);
    EXPECT_EQ(separator->color().red(), 0.5);
    auto *box = InterfaceLoader::outlet<VXBoxView>(root.get(), QStringLiteral("box"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), QStringLiteral("Shadows"));
    EXPECT_TRUE(box->lightLook());
    auto *segments = InterfaceLoader::outlet<VXTranslatingSegmentedControl>(root.get(), QStringLiteral("segments"));
    ASSERT_TRUE(segments);
    EXPECT_EQ(segments->labels(), (QStringList{QStringLiteral("Left"), QStringLiteral("Could not open image in %1")}))
        << "labels translated once the file is loaded";
}

}  // namespace
