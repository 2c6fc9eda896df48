#pragma once

namespace Tessarine {

// Makes the processor version of the outline filter's routine (outline) known under its text's
// name, "VXOutlineFilter".
void addOutlineRoutine();

}  // namespace Tessarine
