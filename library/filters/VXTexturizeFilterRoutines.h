#pragma once

// Makes the processor versions of the texture fills' routines (tintTexture, drawPattern,
// drawPatternShifted, drawTexture) known under their text's name, "VXTexturizeFilter".
void addTexturizeFilterRoutines();
