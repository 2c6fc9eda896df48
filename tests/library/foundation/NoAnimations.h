#pragma once

#include "platform/animation/Transaction.h"

// While it lives, layer changes take effect at once instead of animating.
struct NoAnimations {
    NoAnimations()
    {
        platform::animation::Transaction::begin();
        platform::animation::Transaction::setDisableActions(true);
    }
    ~NoAnimations() { platform::animation::Transaction::commit(); }
};
