#pragma once

namespace platform::imaging {

// Makes the processor versions of the engine's own kernel routines known, under the text name
// "builtin": each computes what its device pass computes.
void addBuiltinProcessorRoutines();

}  // namespace platform::imaging
