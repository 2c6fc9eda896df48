#pragma once

namespace Tessarine {

// Lets interface files make the framework's image buttons, tab strips, highlight, animation, window and
// window-dragging views and translated tab views by class name. Safe to call more than once.
void registerWindowViewClasses();

}  // namespace Tessarine
