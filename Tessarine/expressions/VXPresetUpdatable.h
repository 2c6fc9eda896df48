#pragma once

namespace Tessarine {

class VXPreset;
class VXPresetController;

// A data delegate that wants to hear around the application of a preset.
class VXPresetUpdatable {
public:
    virtual ~VXPresetUpdatable() = default;
    virtual void presetControllerWillSelectPreset(VXPresetController *controller, VXPreset *preset) = 0;
    virtual void presetControllerDidSelectPreset(VXPresetController *controller, VXPreset *preset) = 0;
};

}  // namespace Tessarine
