#pragma once

namespace Tessarine {

// Makes the colour views and controls known to interface files by class name. Safe to call more
// than once.
void registerColourClasses();

}  // namespace Tessarine
