#pragma once

namespace Tessarine {

class VXOnboardingSectionButtonController;

// Told that a section's button was pressed.
class VXOnboardingSectionButtonControllerDelegate {
public:
    virtual ~VXOnboardingSectionButtonControllerDelegate() = default;
    virtual void sectionWasSelected(VXOnboardingSectionButtonController *section) = 0;
};

}  // namespace Tessarine
