#pragma once

#include <QString>

namespace Tessarine {

class VXOnboardingWelcomeController;

// Told which section the user chose on the welcome page.
class VXOnboardingWelcomeControllerDelegate {
public:
    virtual ~VXOnboardingWelcomeControllerDelegate() = default;
    virtual void welcomePage(VXOnboardingWelcomeController *welcome, const QString &didSelect) = 0;
};

}  // namespace Tessarine
