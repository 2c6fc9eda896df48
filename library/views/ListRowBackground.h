#pragma once

#include "platform/foundation/Color.h"

// The background of list rows that are not selected (white 0.949, opaque), shared with the column
// views that sit beside such lists so the two always match.
platform::foundation::Color listRowInactiveBackground();
