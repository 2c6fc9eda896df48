#pragma once

#include "platform/foundation/Color.h"

#include <optional>

namespace Tessarine {

class VXColorCollectionViewController;

// The owner of a swatch grid: hears of clicked swatches and gives the colour a new one takes.
class VXColorCollectionViewControllerDelegate {
public:
    virtual ~VXColorCollectionViewControllerDelegate() = default;
    virtual void controllerDidSelect(VXColorCollectionViewController *controller,
                                     const platform::foundation::Color &color) = 0;
    virtual std::optional<platform::foundation::Color> colorForController(VXColorCollectionViewController *controller) = 0;
};

}  // namespace Tessarine
