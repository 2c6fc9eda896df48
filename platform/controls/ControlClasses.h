#pragma once

namespace platform::controls {

// Makes the controls, their cells and the base formatter known to interface files by their class
// names. Safe to call more than once; programs and tests call it before loading interfaces.
void registerControlClasses();

}  // namespace platform::controls
