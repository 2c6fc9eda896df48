#pragma once

namespace Tessarine {

class VXTitleStepSlider;

// Told which step a click chose; deciding (and setting `minLevel`) is the delegate's.
class VXTitleStepSliderDelegate {
public:
    virtual ~VXTitleStepSliderDelegate() = default;
    virtual void stepSlider(VXTitleStepSlider *slider, int didselect) = 0;
};

}  // namespace Tessarine
