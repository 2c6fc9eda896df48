#pragma once

namespace platform::controls {

// The light or dark look a popover or backdrop takes: the one around it, or its own.
enum class ViewLook { Inherited, Light, Dark };

}  // namespace platform::controls
