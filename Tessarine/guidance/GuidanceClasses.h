#pragma once

namespace Tessarine {

// Makes the warning list's and the onboarding's own views known to interface files by class
// name, with the controls and colour views they place. Safe to call more than once.
void registerGuidanceClasses();

}  // namespace Tessarine
