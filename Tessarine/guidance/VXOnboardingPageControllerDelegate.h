#pragma once

namespace Tessarine {

// Moves through the onboarding's pages for a page's buttons.
class VXOnboardingPageControllerDelegate {
public:
    virtual ~VXOnboardingPageControllerDelegate() = default;
    virtual void previousPage() = 0;
    virtual void nextPage() = 0;
    virtual void closeOnboarding() = 0;
};

}  // namespace Tessarine
