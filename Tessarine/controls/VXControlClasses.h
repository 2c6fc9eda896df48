#pragma once

namespace Tessarine {

// Makes the framework's palette-coloured controls and their cells known to interface files by
// class name. Safe to call more than once.
void registerControlClasses();

}  // namespace Tessarine
