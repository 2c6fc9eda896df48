#pragma once

namespace Tessarine {

// Lets interface files name the framework's views (and the controls and containers they hold).
void registerViewClasses();

}  // namespace Tessarine
