#pragma once

#include <QString>

namespace Tessarine {

class VXOnboardingPageControllerDelegate;

// A section page of the onboarding: its section name, which is also its page identifier.
class VXOnboarding {
public:
    virtual ~VXOnboarding() = default;
    virtual QString name() const = 0;
    virtual VXOnboardingPageControllerDelegate *delegate() const = 0;
    virtual void setDelegate(VXOnboardingPageControllerDelegate *delegate) = 0;
};

}  // namespace Tessarine
