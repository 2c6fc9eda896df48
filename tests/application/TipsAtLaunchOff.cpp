#include "application/windows/LMDocumentController.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// Every test that starts the document controller would otherwise see the tips catalogue open;
// the tests of the launch turn it on where they look at it.
class TipsAtLaunchOff : public ::testing::Environment {
public:
    void SetUp() override
    {
        platform::foundation::UserDefaults::standard().setBool(false, LMDocumentController::showTipsAtLaunchKey);
    }
};

const auto *const registered = ::testing::AddGlobalTestEnvironment(new TipsAtLaunchOff);

}  // namespace
