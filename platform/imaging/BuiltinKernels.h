#pragma once

#include "platform/imaging/Kernel.h"

namespace platform::imaging {

// A routine of the engine's own kernel text (blurs, compositing, colour conversions); the text
// is compiled once per process, on first use.
const Kernel &builtinKernel(const char *name);

}  // namespace platform::imaging
