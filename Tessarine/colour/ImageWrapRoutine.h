#pragma once

namespace Tessarine {

// Makes the processor version of the colour wheel's routine (imageWrap) known under its text's
// name, "ImageWrap".
void addImageWrapRoutine();

}  // namespace Tessarine
