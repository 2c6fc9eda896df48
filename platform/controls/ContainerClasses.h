#pragma once

namespace platform::controls {

// Makes the containers known to interface files by their class names ("ScrollView",
// "StackView", …). Safe to call more than once.
void registerContainerClasses();

}  // namespace platform::controls
