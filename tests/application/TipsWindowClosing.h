#pragma once

#include "library/help/VXInformationCatalog.h"
#include "platform/foundation/EventLoopSpinning.h"

#include <gtest/gtest.h>

namespace applicationtest {

// Closes the tips window when a test opened it. Its close is told on a later pass to whichever
// controller is its delegate then: here the test's, and the window goes with its tip's movie
// before the next test.
inline void closeTipsWindow()
{
    VXInformationCatalog &catalog = VXInformationCatalog::sharedInformationCatalog();
    if (!catalog.isWindowLoaded())
        return;
    catalog.forceCloseWindow();
    EXPECT_TRUE(testsupport::spinEventLoopUntil([&catalog] { return !catalog.isWindowLoaded(); }));
}

}  // namespace applicationtest
