#pragma once

// Makes the processor versions of the frames' routines (drawFrame, lineBorder, innerMultiply)
// known under their text's name, "VXTexturedFrameFilter".
void addTexturedFrameFilterRoutines();
